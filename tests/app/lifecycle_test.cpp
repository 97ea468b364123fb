// Creating the window, its activation and its close with the restart.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>

#include "tests/support/form_fixture.h"

namespace test {
namespace {

TEST_F(FormTest, CreatingTheWindowSetsTheStartState) {
  writeSettings("4\r\n0\r\n");
  TForm1& window = makeForm();
  EXPECT_EQ(window.FirstPaintPending, -1);
  EXPECT_EQ(window.CameraName, "camera");
  EXPECT_EQ(window.CameraHandle, 0);
  EXPECT_FALSE(window.EngineReady);
  EXPECT_EQ(window.RestartRequest, 0);
  EXPECT_EQ(window.panels.Frozen, 0);
  EXPECT_EQ(window.panels.LightsOn, 0);
  EXPECT_EQ(window.panels.FactIndex, 0);
  EXPECT_EQ(window.IniMemo.lines(), (std::vector<std::string>{"4", "0"}));
  EXPECT_TRUE(engine.log().empty());
}

TEST_F(FormTest, TheRandomSourceIsSeededFromTheClockUnlessGiven) {
  const auto draws = [](const RandomSource& random) {
    std::vector<int> values;
    for (int i = 0; i < 8; ++i) values.push_back(random(1, 300));
    return values;
  };
  const auto at =
      std::chrono::system_clock::time_point{} + std::chrono::seconds(1234);
  app::Services services;
  services.clock = [at] { return at; };
  services.boxes = boxes;
  TForm1 first(services);
  TForm1 second(services);
  EXPECT_EQ(draws(first.random()), draws(second.random()));
  for (int value : draws(first.random())) {
    EXPECT_GE(value, 1);
    EXPECT_LE(value, 300);
  }
  EXPECT_EQ(makeForm().random()(7, 9), 7);  // the fixture's own source
}

TEST_F(FormTest, LoadSettingsFallsBackOnlyWhenTheFileCannotBeRead) {
  const std::vector<std::string> fallback = {
      "0", "1", "0", "0", "1", "1", "0", "1000", "75", "90", "1", "20"};
  EXPECT_EQ(makeForm().IniMemo.lines(), fallback);  // no file

  writeSettings("");
  EXPECT_EQ(makeForm().IniMemo.count(), 0);

  writeSettings("1\n2\r\n3");
  TForm1& window = makeForm();
  EXPECT_EQ(window.IniMemo.lines(), (std::vector<std::string>{"1", "2", "3"}));
  QDir().remove("Zentra.ini");
  QDir().mkdir("Zentra.ini");  // there, but not a file that can be read
  window.LoadSettings();
  EXPECT_EQ(window.IniMemo.lines(), fallback);
}

TEST_F(FormTest, ClosingRestartsTheProgramOnlyOnRequestTen) {
  const std::pair<double, size_t> cases[] = {{10, 1}, {0, 0}, {9.5, 0}};
  for (const auto& [request, launches] : cases) {
    SCOPED_TRACE(request);
    launcher->launches.clear();
    TForm1& window = makeForm();
    window.show();
    window.RestartRequest = request;
    window.close();
    EXPECT_EQ(launcher->launches.size(), launches);
    EXPECT_EQ(window.RestartRequest, request == 10 ? 0 : request);
  }
}

TEST_F(FormTest, TheRestartLaunchesTheProgramsOwnExecutableInTheWorkingFolder) {
  TForm1& window = makeForm();
  window.RestartRequest = 10;
  window.FormClose();
  window.FormClose();  // the request is spent
  ASSERT_EQ(launcher->launches.size(), 1u);
  EXPECT_EQ(launcher->launches[0].first,
            QCoreApplication::applicationFilePath());
  EXPECT_TRUE(QDir::isAbsolutePath(launcher->launches[0].first));
  EXPECT_EQ(launcher->launches[0].second, QDir::currentPath());
}

// A modal box of the program's own, as the save before a restart shows.
void showOwnModalBox(QWidget* owner) {
  QDialog box(owner);
  QTimer::singleShot(50, &box, &QDialog::accept);
  box.exec();
}

TEST_F(FormTest, ActivationFromOutsideClearsTheRequestButClosingABoxDoesNot) {
  TForm1& window = makeForm();
  window.RestartRequest = 3;
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  EXPECT_EQ(window.RestartRequest, 0);  // FormActivate ran
  // The model reset clears the request too; a restart is asked for after it.
  QTRY_VERIFY(window.EngineReady);

  window.RestartRequest = 10;
  showOwnModalBox(&window);
  window.activateWindow();  // where no window manager hands it back
  EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
  QCoreApplication::processEvents();
  EXPECT_EQ(window.RestartRequest, 10);
  window.close();
  EXPECT_EQ(launcher->launches.size(), 1u);
}

}  // namespace
}  // namespace test
