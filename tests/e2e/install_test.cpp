// SPDX-License-Identifier: GPL-2.0-or-later
// The installed program: `cmake --install` into a prefix of the test's own,
// then the launcher with a home folder of the test's own, as the desktop
// entry starts it. The settings and error.log go to the user's folder, and
// the restart on a change of world starts there too.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include "tests/e2e/patience.h"
#include "tests/e2e/screen_places.h"
#include "tests/e2e/session.h"
#include "tests/e2e/window_texts.h"

namespace e2e {
namespace {

using namespace places;
using std::chrono::seconds;

class InstallTest : public Session {
 protected:
  void SetUp() override {
    QProcess install;
    install.setProcessChannelMode(QProcess::MergedChannels);
    install.start(HELIOVEX_E2E_CMAKE,
                  {"--install", HELIOVEX_E2E_BUILD_DIR, "--prefix", prefix()});
    ASSERT_TRUE(install.waitForFinished(120000));
    ASSERT_EQ(install.exitCode(), 0) << install.readAll().toStdString();
  }

  QString prefix() const { return root.filePath("prefix"); }
  QString home() const { return root.filePath("home"); }
  QString installed(const QString& path) const { return prefix() + "/" + path; }

  // The launcher, with HOME and XDG_DATA_HOME as given (empty: unset).
  void startLauncher(const QString& dataHome) {
    QProcessEnvironment environment = display.environment();
    environment.insert("HOME", home());
    environment.remove("XDG_DATA_HOME");
    if (!dataHome.isEmpty()) environment.insert("XDG_DATA_HOME", dataHome);
    QDir().mkpath(home());
    startProgram(installed("bin/heliovex"), root.path(), environment);
  }

  void saveTheSettings() {
    click(centre(kPreferencesButton));
    ASSERT_TRUE(waitForScreen(
        [](const QImage& shot) { return modelScaleShown(shot).has_value(); },
        patience(seconds(10))));
    click(centre(kSaveButton));
    ASSERT_TRUE(answerBox(kBoxTitle, "Return")) << "no \"Changes saved\" box";
  }

  QTemporaryDir root;
};

TEST_F(InstallTest, PutsEveryPieceWhereALinuxUserLooksForIt) {
  for (const char* program : {"bin/heliovex", "libexec/heliovex/Heliovex"}) {
    SCOPED_TRACE(program);
    EXPECT_TRUE(QFileInfo(installed(program)).isExecutable());
  }
  for (const char* data :
       {"share/heliovex/Heliovex.wld", "share/heliovex/Heliovexsmall.wld"}) {
    SCOPED_TRACE(data);
    EXPECT_TRUE(QFileInfo(installed(data)).isFile());
  }
  EXPECT_FALSE(QDir(installed("share/heliovex/Bitmaps")).isEmpty());

  // The desktop entry starts the launcher by name, with the installed icon.
  QSettings entry(installed("share/applications/org.heliovex.Heliovex.desktop"),
                  QSettings::IniFormat);
  entry.beginGroup("Desktop Entry");
  EXPECT_EQ(entry.value("Type").toString(), "Application");
  EXPECT_EQ(entry.value("Name").toString(), "Heliovex");
  EXPECT_EQ(entry.value("Exec").toString(), "heliovex");
  EXPECT_EQ(entry.value("Icon").toString(), "org.heliovex.Heliovex");
  EXPECT_EQ(QFileInfo(installed("bin/heliovex")).fileName(), "heliovex");
  for (int size : {16, 32, 48, 64, 128, 256}) {
    SCOPED_TRACE(size);
    const QImage icon(installed(QString("share/icons/hicolor/%1x%1/apps/"
                                        "org.heliovex.Heliovex.png")
                                    .arg(size)));
    EXPECT_EQ(icon.size(), QSize(size, size));
  }
  EXPECT_TRUE(QFileInfo(installed("share/icons/hicolor/scalable/apps/"
                                  "org.heliovex.Heliovex.svg"))
                  .isFile());
  EXPECT_TRUE(QFileInfo(installed("share/man/man1/heliovex.1.gz")).isFile());
  EXPECT_TRUE(QFileInfo(installed("share/doc/heliovex/copyright")).isFile());
}

// Where the user's folder lies: $XDG_DATA_HOME/heliovex, or
// ~/.local/share/heliovex without it.
TEST_F(InstallTest, TheLauncherRunsTheProgramFromTheUsersOwnFolder) {
  struct Case {
    const char* what;
    QString dataHome;
    QString folder;
  };
  const Case cases[] = {
      {"XDG_DATA_HOME set", root.filePath("data"),
       root.filePath("data/heliovex")},
      {"XDG_DATA_HOME unset", "", home() + "/.local/share/heliovex"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    startLauncher(c.dataHome);
    ASSERT_NO_FATAL_FAILURE(answerTheCardBox());
    ASSERT_NO_FATAL_FAILURE(saveTheSettings());
    EXPECT_TRUE(QFileInfo(c.folder + "/Zentra.ini").isFile());
    ASSERT_NO_FATAL_FAILURE(quit());
  }
  // Nothing is written into the installation.
  for (const char* folder : {"share/heliovex", "libexec/heliovex", "bin"}) {
    SCOPED_TRACE(folder);
    EXPECT_FALSE(QFileInfo::exists(installed(folder) + "/Zentra.ini"));
  }
}

TEST_F(InstallTest, AChangeOfWorldRestartsTheProgramInTheUsersFolder) {
  const QString folder = home() + "/.local/share/heliovex";
  startLauncher("");
  ASSERT_NO_FATAL_FAILURE(answerTheCardBox());
  ASSERT_NO_FATAL_FAILURE(chooseTrueWorldsAndRestart());
  QFile saved(folder + "/Zentra.ini");
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  const QList<QByteArray> lines = saved.readAll().split('\n');
  ASSERT_GT(lines.size(), 10);
  EXPECT_EQ(lines[10], "0\r") << "True Worlds on";

  // The new program, started by the old one, runs in the same folder and
  // loads the detailed world, where the Atmosphere option can be chosen.
  std::vector<qint64> restarted;
  ASSERT_TRUE(eventually(
      [&] { return !(restarted = processesWorkingIn(folder)).empty(); },
      patience(seconds(20))));
  ASSERT_NO_FATAL_FAILURE(answerTheCardBox());
  click(centre(kPreferencesButton));
  // An enabled option is white; a disabled one grey.
  EXPECT_TRUE(waitForScreen(
      [&](const QImage& shot) {
        return findText(shot, kAtmosphereOption, captionOnBlack(),
                        "On (Fast Comp.)")
            .has_value();
      },
      patience(seconds(10))));
  click(centre(kQuitButton));
  EXPECT_TRUE(eventually([&] { return processesWorkingIn(folder).empty(); },
                         patience(seconds(20))));
  EXPECT_FALSE(sanitizerReported());
}

}  // namespace
}  // namespace e2e
