// SPDX-License-Identifier: GPL-2.0-or-later
#include "tests/e2e/session.h"

#include <QDir>
#include <QFile>
#include <cstdio>

#include "tests/e2e/patience.h"
#include "tests/e2e/screen_places.h"
#include "tests/e2e/screen_reading.h"
#include "tests/e2e/window_texts.h"

namespace e2e {

using std::chrono::seconds;

// Drives one run of the program as a user would: it starts in the run folder, gets key presses for
// its boxes and clicks at fixed places, and each step then polls windows or screenshots until the
// result shows or time runs out. The steps share `display`, `folder` and `program`; startProgram
// sets `program`, so quit and chooseTrueWorldsAndRestart need a start before them. The main window
// and most boxes share a title, so width tells them apart. After a failed test, the last screen
// and the tail of the error output are kept for the reader.
void Session::TearDown() {
  if (!HasFailure()) return;
  // What the screen and the program said, for the one who reads the failure.
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  // Parameterised tests have slashes in their names, which a path would take for directories:
  // A/B.C/0 becomes A_B.C_0.
  const QString name = QString("%1.%2")
                           .arg(test->test_suite_name(), test->name())
                           .replace('/', '_');
  QDir().mkpath("e2e-failures");
  screen().save("e2e-failures/" + name + ".png");
  QFile errors(folder.errorOutputFile());
  if (errors.open(QIODevice::ReadOnly)) {
    std::printf("--- the program's standard error:\n%s\n",
                errors.readAll().right(20000).constData());
  }
}

void Session::start() {
  startProgram(folder.file("Heliovex"), folder.path(), display.environment());
}

void Session::startProgram(const QString& path, const QString& workingDirectory,
                           const QProcessEnvironment& environment) {
  // The new program is constructed before the assignment destroys the old one, so a test that
  // starts twice should first see the first run exit, as quit does.
  program = std::make_unique<RunningProgram>(
      path, workingDirectory, environment, folder.errorOutputFile());
}

void Session::answerTheCardBox() {
  ASSERT_TRUE(answerBox(kBoxTitle, "Return"))
      << "no \"No 3D-card hardware found\" box to answer";
  ASSERT_TRUE(waitUntilRunning()) << "the window never ran its model";
}

void Session::startAndAnswerTheCardBox() {
  start();
  answerTheCardBox();
}

void Session::chooseTrueWorldsAndRestart() {
  click(places::centre(places::kPreferencesButton));
  QImage preferences;
  ASSERT_TRUE(waitForScreen(
      [&](const QImage& shot) {
        // Keeps the shot that met the condition, so the item is looked for in the very image that
        // showed the preferences.
        preferences = shot;
        return modelScaleShown(shot).has_value();
      },
      patience(seconds(10))));
  ASSERT_NO_FATAL_FAILURE(clickItem(display, preferences,
                                    places::kTrueWorldsOption,
                                    "On (Very Fast Computer)"));
  ASSERT_TRUE(answerBox(kBoxTitle, "Return"))
      << "no \"Save and restart Heliovex now?\"";
  ASSERT_TRUE(answerBox(kBoxTitle, "Return")) << "no \"Changes saved\"";
  ASSERT_TRUE(program->waitForExit(patience(seconds(20))));
  EXPECT_EQ(program->exitStatus(), 0);
}

std::vector<Window> Session::mainWindows() const {
  std::vector<Window> found = display.windows(kMainTitle);
  std::erase_if(found, [](const Window& w) { return !isMainWindow(w); });
  return found;
}

bool Session::answerBox(const char* title, const QString& keys) {
  const auto boxesNow = [&] {
    std::vector<Window> found = display.windows(title);
    std::erase_if(found, isMainWindow);
    return found;
  };
  std::vector<Window> boxes;
  if (!eventually([&] { return !(boxes = boxesNow()).empty(); },
                  patience(seconds(30)))) {
    return false;
  }
  // The box is followed by its id, because the next box may carry the same title and would make
  // this one seem still open.
  const QString box = boxes.front().id;
  const auto gone = [&] {
    for (const Window& w : boxesNow()) {
      if (w.id == box) return false;
    }
    return true;
  };
  // A key that reaches the box before it takes the keyboard is lost: press
  // again, a few times, until the box goes.
  for (int attempt = 0; attempt < 5; ++attempt) {
    display.pressKeys(boxes.front(), keys);
    if (eventually(gone, patience(seconds(2)))) return true;
  }
  return false;
}

bool Session::waitUntilRunning() {
  return waitForScreen(
      [&](const QImage& shot) {
        // The window is checked first, so that lit pixels on the screen count only once a main
        // window exists.
        return !mainWindows().empty() && viewIsDrawn(shot);
      },
      patience(seconds(60)));
}

void Session::quit() {
  click(places::centre(places::kQuitButton));
  ASSERT_TRUE(program->waitForExit(patience(seconds(20))))
      << "Quit did not end the program";
  EXPECT_FALSE(program->crashed());
  EXPECT_EQ(program->exitStatus(), 0);
  // Checked after the exit, since LeakSanitizer reports as the process ends.
  EXPECT_FALSE(sanitizerReported());
}

bool Session::sanitizerReported() const {
  QFile errors(folder.errorOutputFile());
  if (!errors.open(QIODevice::ReadOnly)) return false;
  const QByteArray text = errors.readAll();
  return text.contains("ERROR: AddressSanitizer") ||
         text.contains("ERROR: LeakSanitizer") ||
         text.contains("runtime error:");
}

bool Session::waitForScreen(const std::function<bool(const QImage&)>& shows,
                            std::chrono::milliseconds timeout) {
  return eventually([&] { return shows(screen()); }, timeout);
}

bool viewIsDrawn(const QImage& screen) {
  // More than 0.2 % of the region must be lit: over 200 pixels in 100,000.
  return litColour(screen, places::kViewBelowPanels).litShare > 0.002;
}

}  // namespace e2e
