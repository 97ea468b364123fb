// SPDX-License-Identifier: GPL-2.0-or-later
// The program as a Linux desktop user meets it: the command line, the
// window's title, F11 and Ctrl+Q, the keyboard's way through the panels,
// the mouse over the 3D view and pictures of the view.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>

#include "tests/e2e/patience.h"
#include "tests/e2e/screen_places.h"
#include "tests/e2e/session.h"
#include "tests/e2e/window_texts.h"

namespace e2e {
namespace {

using namespace places;
using std::chrono::seconds;

constexpr QPoint kHeightOfViewCaption = kPreferences + QPoint(255, 119);
constexpr QPoint kFactText{4, 27};  // Labelfact on the facts box
const QRect kFullScreen(0, 0, 1280, 1024);
const QRect kFramed(128, 128, 1024, 768);  // in the middle of the screen

bool amber(QColor c) {
  return c.red() > 200 && c.green() > 150 && c.green() < 230 && c.blue() < 80;
}

// The focus mark: a frame of amber two pixels wide just outside `control`,
// whose inner line this follows. A side may lie under a panel above the
// control's own (the menu button's lower side under the menu area).
bool marked(const QImage& shot, QRect control) {
  const QRect ring = control.adjusted(-1, -1, 1, 1);
  const auto share = [&](QPoint from, QPoint step, int count) {
    int found = 0;
    for (int i = 0; i < count; ++i)
      found += amber(shot.pixelColor(from + step * i));
    return double(found) / count;
  };
  const double sides[] = {
      share(ring.topLeft(), {1, 0}, ring.width()),
      share(ring.bottomLeft(), {1, 0}, ring.width()),
      share(ring.topLeft(), {0, 1}, ring.height()),
      share(ring.topRight(), {0, 1}, ring.height()),
  };
  return std::count_if(std::begin(sides), std::end(sides),
                       [](double s) { return s > 0.9; }) >= 3;
}

// Whether some of `area` shows the mark's amber.
bool amberIn(const QImage& shot, QRect area) {
  int found = 0;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      found += amber(shot.pixelColor(x, y));
    }
  }
  return found > area.width();
}

class DesktopTest : public Session {
 protected:
  Window mainWindow() {
    std::vector<Window> shown;
    EXPECT_TRUE(eventually([&] { return !(shown = mainWindows()).empty(); },
                           patience(seconds(10))));
    return shown.empty() ? Window{} : shown.front();
  }
  // Whether the main window asks the window manager for a frame.
  bool framed() {
    const QString hints =
        display.property(mainWindow(), "_MOTIF_WM_HINTS").section('=', 1);
    const QStringList values = hints.split(',', Qt::SkipEmptyParts);
    // flags, functions, decorations, ...; no hints at all mean a frame.
    return values.size() < 3 || values[2].trimmed() != "0x0";
  }
  bool shownAs(QRect geometry, bool withFrame) {
    return eventually(
        [&] {
          const Window main = mainWindow();
          return main.geometry == geometry && framed() == withFrame;
        },
        patience(seconds(10)));
  }
  void startWithPictures(const QProcessEnvironment& environment) {
    startProgram(folder.file("Heliovex"), folder.path(), environment);
    ASSERT_NO_FATAL_FAILURE(answerTheCardBox());
  }
};

TEST_F(DesktopTest, HelpAndVersionAnswerWithoutAWindowAndMistakesExitTwo) {
  struct Case {
    const char* option;
    int status;
    const char* output;  // what standard output or error begins with
    bool onError;
  };
  const Case cases[] = {
      {"--help", 0, "Usage: heliovex [OPTION]...", false},
      {"--version", 0, "Heliovex 3.7\n", false},
      {"--frobnicate", 2,
       "heliovex: unknown option '--frobnicate'\nUsage:", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    QProcess program;
    program.setProcessEnvironment(display.environment());
    program.setWorkingDirectory(folder.path());
    program.start(folder.file("Heliovex"), {c.option});
    // Ended of itself, long before the window could have shown.
    ASSERT_TRUE(program.waitForFinished(int(patience(seconds(20)).count())));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), c.status);
    const QByteArray out = program.readAllStandardOutput();
    const QByteArray err = program.readAllStandardError();
    EXPECT_TRUE((c.onError ? err : out).startsWith(c.output))
        << out.toStdString() << err.toStdString();
    EXPECT_TRUE((c.onError ? out : err).isEmpty());
    EXPECT_TRUE(display.windows(".+").empty());
  }
}

TEST_F(DesktopTest, TheWindowCarriesTheTitleF11FramesItAndCtrlQQuits) {
  ASSERT_NO_FATAL_FAILURE(startAndAnswerTheCardBox());
  // The form's own caption is "1" by now; task bars see the title.
  EXPECT_EQ(mainWindow().name, "Heliovex 3.7");
  EXPECT_TRUE(shownAs(kFullScreen, false));

  display.pressKeys(mainWindow(), "F11");
  EXPECT_TRUE(shownAs(kFramed, true)) << "F11 gives no framed window";
  EXPECT_EQ(mainWindow().name, "Heliovex 3.7");
  display.pressKeys(mainWindow(), "F11");
  EXPECT_TRUE(shownAs(kFullScreen, false)) << "F11 does not return";
  display.pressKeys(mainWindow(), "Escape");
  EXPECT_TRUE(shownAs(kFramed, true)) << "Escape does not leave full screen";
  // The view fills the framed window too.
  EXPECT_TRUE(waitForScreen(
      [](const QImage& shot) {
        return litColour(shot, kFramed.adjusted(0, 500, 0, 0)).litShare > 0.002;
      },
      patience(seconds(10))));

  display.pressKeys(mainWindow(), "ctrl+q");
  ASSERT_TRUE(program->waitForExit(patience(seconds(20))))
      << "Ctrl+Q did not end the program";
  EXPECT_FALSE(program->crashed());
  EXPECT_EQ(program->exitStatus(), 0);
  EXPECT_TRUE(processesWorkingIn(folder.path()).empty()) << "it restarted";
  EXPECT_FALSE(sanitizerReported());
}

TEST_F(DesktopTest, TabFollowsTheLayoutWithAClearMarkAndArrowsChoose) {
  ASSERT_NO_FATAL_FAILURE(startAndAnswerTheCardBox());
  const QImage before = screen();
  const auto sun = findText(before, kSelector, captionOnBlack(), "SUN (facts)");
  ASSERT_TRUE(sun.has_value());
  // The radio button: its indicator before the text, its whole height.
  const QRect sunItem(sun->left() - 16, sun->top() - 3, sun->width() + 19,
                      sun->height() + 5);
  const QRect stops[] = {kMenuButton, kFreezeButton, kPreferencesButton,
                         kHelpButton, kQuitButton};
  for (const QRect& stop : stops) {
    display.pressKeys(mainWindow(), "Tab");
    EXPECT_TRUE(
        waitForScreen([&](const QImage& shot) { return marked(shot, stop); },
                      patience(seconds(5))))
        << "no mark at " << stop.x() << "," << stop.y();
  }
  // Then the selector, at its chosen item.
  display.pressKeys(mainWindow(), "Tab");
  EXPECT_TRUE(waitForScreen(
      [&](const QImage& shot) {
        return !marked(shot, kQuitButton) &&
               amberIn(shot, sunItem.adjusted(-4, -4, 4, 4));
      },
      patience(seconds(5))));
  // Up to ALL, right to JUPITER: chosen as a click chooses it.
  display.pressKeys(mainWindow(), "Up");
  display.pressKeys(mainWindow(), "Right");
  EXPECT_TRUE(waitForScreen(
      [](const QImage& shot) { return nameShown(shot) == "Jupiter"; },
      patience(seconds(10))));
  ASSERT_NO_FATAL_FAILURE(quit());
}

TEST_F(DesktopTest, TheMouseOverTheViewMovesTheSlidersAndSelectsBodies) {
  ASSERT_NO_FATAL_FAILURE(startAndAnswerTheCardBox());
  display.turnWheel(kViewCentre, 2);  // two notches in: 90 - 2 x 3
  display.drag(kViewCentre + QPoint(0, 300), kViewCentre + QPoint(0, 250));

  QImage shot = screen();
  ASSERT_NO_FATAL_FAILURE(clickItem(display, shot, kSelector, "JUPITER"));
  ASSERT_TRUE(
      waitForScreen([](const QImage& s) { return nameShown(s) == "Jupiter"; },
                    patience(seconds(10))));
  // On the tour the camera stays a while with Jupiter; a click on it in
  // the view chooses its item.
  ASSERT_NO_FATAL_FAILURE(clickItem(display, screen(), kSelector, "ALL"));
  display.click(kViewCentre);

  click(centre(kPreferencesButton));
  ASSERT_TRUE(waitForScreen(
      [](const QImage& s) {
        return sliderValueShown(s, kZoomScaleCaption, "Zoom Scale", {84, 90})
            .has_value();
      },
      patience(seconds(10))));
  shot = screen();
  EXPECT_EQ(sliderValueShown(shot, kZoomScaleCaption, "Zoom Scale", {84, 90}),
            84);
  EXPECT_EQ(
      sliderValueShown(shot, kHeightOfViewCaption, "Height of View", {0, 1000}),
      1000);
  click(centre(kSaveButton));
  ASSERT_TRUE(answerBox(kBoxTitle, "Return")) << "no \"Changes saved\" box";
  const QList<QByteArray> lines = folder.read("Zentra.ini").split('\n');
  ASSERT_GE(lines.size(), 10);
  EXPECT_EQ(lines[0].trimmed(), "7") << "the selector is not on JUPITER";
  EXPECT_EQ(lines[6].trimmed(), "1000");
  EXPECT_EQ(lines[9].trimmed(), "84");
  ASSERT_NO_FATAL_FAILURE(quit());
}

TEST_F(DesktopTest, CtrlSAndPrintSaveTheViewAsPicturesAndSayWhere) {
  QTemporaryDir root;
  const QRegularExpression kName("^heliovex-\\d{8}-\\d{6}(-\\d+)?\\.png$");
  const auto picturesIn = [&](const QString& folder) {
    return QDir(folder).entryList({"*.png"}, QDir::Files, QDir::Name);
  };
  struct Case {
    const char* what;
    QString picturesDir;  // empty: unset, the home's Pictures folder
    QString expectedFolder;
  };
  const Case cases[] = {
      {"XDG_PICTURES_DIR", root.filePath("shots"),
       root.filePath("shots/Heliovex")},
      {"~/Pictures", "", root.filePath("home/Pictures/Heliovex")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QProcessEnvironment environment = display.environment();
    environment.insert("HOME", root.filePath("home"));
    environment.remove("XDG_CONFIG_HOME");
    environment.remove("XDG_PICTURES_DIR");
    if (!c.picturesDir.isEmpty()) {
      environment.insert("XDG_PICTURES_DIR", c.picturesDir);
    }
    ASSERT_NO_FATAL_FAILURE(startWithPictures(environment));
    click(centre(kMenuButton));  // the facts box shows without the menu
    display.pressKeys(mainWindow(), "ctrl+s");
    ASSERT_TRUE(
        eventually([&] { return picturesIn(c.expectedFolder).size() == 1; },
                   patience(seconds(10))));
    EXPECT_TRUE(waitForScreen(
        [](const QImage& shot) {
          return showsText(shot, around(kFactText), captionOnPicture(11, false),
                           "Picture saved as");
        },
        patience(seconds(5))))
        << "the facts box does not say where";
    display.pressKeys(mainWindow(), "Print");
    ASSERT_TRUE(
        eventually([&] { return picturesIn(c.expectedFolder).size() == 2; },
                   patience(seconds(10))));
    for (const QString& name : picturesIn(c.expectedFolder)) {
      SCOPED_TRACE(name.toStdString());
      EXPECT_TRUE(kName.match(name).hasMatch());
      const QImage picture(QDir(c.expectedFolder).filePath(name));
      EXPECT_EQ(picture.size(), QSize(1280, 1024));
      EXPECT_GT(litColour(picture, kViewBelowPanels).litShare, 0.002);
    }
    click(centre(kMenuButton));
    ASSERT_NO_FATAL_FAILURE(quit());
  }

  // A folder that cannot be made: a box says why, and the program goes on.
  QFile blocker(root.filePath("blocker"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  QProcessEnvironment environment = display.environment();
  environment.insert("XDG_PICTURES_DIR", root.filePath("blocker"));
  ASSERT_NO_FATAL_FAILURE(startWithPictures(environment));
  display.pressKeys(mainWindow(), "ctrl+s");
  EXPECT_TRUE(answerBox(kErrorBoxTitle, "Return")) << "no box says why";
  EXPECT_TRUE(program->running());
  ASSERT_NO_FATAL_FAILURE(quit());
}

}  // namespace
}  // namespace e2e
