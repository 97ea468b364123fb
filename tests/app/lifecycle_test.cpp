// SPDX-License-Identifier: GPL-2.0-or-later
// The window's life: its creation, the engine start on its first paint, its
// activation and its close with the restart.
#include <gtest/gtest.h>

#include <algorithm>

#include <QCoreApplication>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "tests/support/form_fixture.h"
#include "ui/radio_group.h"

namespace test {
namespace {

// Drives TForm1 through the fixture, whose engine logs calls as text and whose boxes, launcher and
// exit codes are recorded, so a test can compare what the window asked for. A start runs inside
// the first paint, either a direct FormPaint call, which finishes before it returns, or a real
// paint event after show(). Answers, queued values and settings must be in place before the paint
// or window creation that reads them. The recorders are shared by the windows of one test, so
// loops clear them or count on from earlier entries. The helpers from kHardwareCheck to
// engineStart build the expected logs for the card cases.
TEST_F(FormTest, CreatingTheWindowSetsTheStartState) {
  // The final \r\n ends line "0" and does not open a third, empty line, so the memo below holds
  // exactly two entries.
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

// The view's driver starts while the window is built and shown, so the
// view is made on the first paint, before the engine starts on it; it must
// still lie beneath every panel.
TEST_F(FormTest, TheViewIsMadeOnTheFirstPaintBeneathThePanels) {
  bool windowShown = false;
  // 99 is a mark for "not called": the later comparison with 0 can hold only if the view callback
  // ran and found the engine log still empty.
  size_t engineCallsBefore = 99;
  view = [&](QWidget* parent, engine::WindowHandle) {
    windowShown = parent->isVisible();
    engineCallsBefore = engine.log().size();
    return new QWidget(parent);
  };
  TForm1& window = makeForm();
  EXPECT_EQ(window.View, nullptr);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QCoreApplication::processEvents();
  ASSERT_NE(window.View, nullptr);
  EXPECT_TRUE(windowShown);
  EXPECT_EQ(engineCallsBefore, 0u);
  EXPECT_EQ(engine.callsTo("STATE_3D_card_check_hardware_support").size(), 1u);
  EXPECT_TRUE(window.View->isVisible());
  EXPECT_EQ(window.View->geometry(), window.rect());
  // Qt moves a widget within its parent's child list on raise() and lower(), so the list of direct
  // children runs from the bottom of the stack to the top and its front is the lowest widget.
  const auto stacked =
      window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  EXPECT_EQ(stacked.front(), window.View);  // the lowest
  for (QWidget* panel : std::initializer_list<QWidget*>{
           window.Panel2, window.Panel7, window.Panelmenu}) {
    EXPECT_TRUE(stacked.contains(panel));
  }
  // A second paint must not build another view; an extra one would be a direct child and make the
  // count differ from the one taken above.
  window.repaint();
  QCoreApplication::processEvents();
  EXPECT_EQ(window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size(),
            stacked.size());  // made once
}

// With no random source in the services, the window seeds one from the clock. Two windows given
// the same fixed time must therefore draw the same eight numbers, and the bounds 1 and 300 are
// both inclusive.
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
  // These windows are built directly, since makeForm() would supply the fixture's random source
  // and the clock would not matter.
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

  // An empty file can be read, so it counts as settings with no lines and the fallback stays out.
  writeSettings("");
  EXPECT_EQ(makeForm().IniMemo.count(), 0);

  // Mixes a bare \n, a \r\n and a last line with no ending; all three must give clean lines
  // without a stray \r.
  writeSettings("1\n2\r\n3");
  TForm1& window = makeForm();
  EXPECT_EQ(window.IniMemo.lines(), (std::vector<std::string>{"1", "2", "3"}));
  QDir().remove("Zentra.ini");
  QDir().mkdir("Zentra.ini");  // there, but not a file that can be read
  window.LoadSettings();
  EXPECT_EQ(window.IniMemo.lines(), fallback);
}

TEST_F(FormTest, ClosingRestartsTheProgramOnlyOnRequestTen) {
  // 9.5 is there because rounding would turn it into 10: the request is compared as it stands, so
  // it launches nothing and keeps its value after the close.
  const std::pair<double, size_t> cases[] = {{10, 1}, {0, 0}, {9.5, 0}};
  for (const auto& [request, launches] : cases) {
    SCOPED_TRACE(request);
    // The launcher is shared by the three windows, so without this the launch from request 10
    // would still be counted in the next two passes.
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
  // Calls the close handler directly, twice on one window. The first call sets the request back to
  // 0, so the second finds nothing to launch and the count stays at one.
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
  // Must be set before exec(), which blocks until the box closes; the timer fires inside the box's
  // own event loop. Tying it to the box drops it if the box is gone first.
  QTimer::singleShot(50, &box, &QDialog::accept);
  box.exec();
}

TEST_F(FormTest, ActivationFromOutsideClearsTheRequestButClosingABoxDoesNot) {
  TForm1& window = makeForm();
  // Any nonzero value would do here; it only has to differ from the 0 that activation leaves
  // behind.
  window.RestartRequest = 3;
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  EXPECT_EQ(window.RestartRequest, 0);  // FormActivate ran
  // The model reset clears the request too; a restart is asked for after it.
  QTRY_VERIFY(window.EngineReady);

  window.RestartRequest = 10;
  // The box takes the activation from the window and gives it back on closing. If that return
  // counted as coming from outside, the 10 would be cleared and the restart lost, which the launch
  // count after close() would show.
  showOwnModalBox(&window);
  window.activateWindow();  // where no window manager hands it back
  EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
  QCoreApplication::processEvents();
  EXPECT_EQ(window.RestartRequest, 10);
  window.close();
  EXPECT_EQ(launcher->launches.size(), 1u);
}

// --- the engine start on the first paint: the call sequences with and
// without a card, the world that the settings choose, and the failures ---

using Icon = app::MessageBoxRequest::Icon;

// The text of a whole logged call with its arguments, for comparing log entries; callsTo(),
// answer() and queue() take the bare function name instead.
const char kHardwareCheck[] = "STATE_3D_card_check_hardware_support()";
const char kSmallWorld[] =
    R"(STATE_engine_load_world("Heliovexsmall.wld","","Bitmaps",0))";
const char kCardError[] =
    "An error occured when try to init 3D accellerator card\r\n"
    "Please, contact to support@heliovex.org.";
const char kLoadError[] =
    "Failed to load world, aborting.\r\nLook at error.log to see why";

// What the start sets up once the card question is settled.
std::vector<std::string> settingUp() {
  // The last call listed here is also the text engineStart() searches for to find the end of a
  // start. Change the two together, or the cut falls in the wrong place.
  return lines(R"(
    STATE_engine_set_picture_quality(480000)
    STATE_engine_set_atmospheric_effect_intensity(0.01)
    STATE_engine_set_resolution(800,600,16)
    STATE_camera_get_using_name("camera")
    STATE_camera_set_chase_softness(1,0.001)
    STATE_camera_set_elasticity(1,0.001)
  )");
}

// The head is taken by value, so it can be extended and returned while the caller's list stays as
// it was.
std::vector<std::string> join(std::vector<std::string> head,
                              const std::vector<std::string>& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

// The engine start's share of a paint's log: what comes before the model
// reset, which follows a complete start in the same paint.
std::vector<std::string> engineStart(const std::vector<std::string>& log) {
  const auto last =
      std::find(log.begin(), log.end(), "STATE_camera_set_elasticity(1,0.001)");
  // The end is one past the found call, so that call is kept. With 12 start calls it sits at index
  // 11 and the cut is at 12. A start that broke off has no such call, and its whole log is
  // returned, so unexpected extra calls still show.
  return {log.begin(), last == log.end() ? log.end() : last + 1};
}

// One way the card question can go, with the expected outcome. The cases are filled in by
// position, so the order of the fields matters.
struct CardCase {
  const char* what;
  double hardware;               // the hardware check's answer
  double firstCardUse;           // the answer to the first STATE_3D_card_use
  std::vector<std::string> log;  // the whole start
  std::vector<std::string> boxTexts;
  // In the cases below, item 0 goes with STATE_3D_card_use(1) as the last card call and item 1
  // with STATE_3D_card_use(0).
  int rg3dIndex;
  bool rg3dEnabled;
  // Stays 0 when the start breaks off, because the camera is looked up only after the card
  // question is settled.
  int32_t cameraHandle;
};

class CardStartTest : public FormTest,
                      public ::testing::WithParamInterface<CardCase> {};

TEST_P(CardStartTest, MakesTheCallsAndLeavesTheCardChoice) {
  const CardCase& c = GetParam();
  engine.answer("STATE_3D_card_check_hardware_support", c.hardware);
  // Queued for one call only, so in the failing case the first card call gets -1 and the second
  // does not.
  engine.queue("STATE_3D_card_use", {c.firstCardUse});
  makeForm().FormPaint();

  EXPECT_TRUE(logMatches(engineStart(engine.log()), c.log));
  std::vector<std::string> texts;
  for (const auto& box : boxes->shown) texts.push_back(box.text.toStdString());
  EXPECT_EQ(texts, c.boxTexts);
  EXPECT_EQ(form->RG3D->itemIndex(), c.rg3dIndex);
  EXPECT_EQ(form->RG3D->isEnabled(), c.rg3dEnabled);
  EXPECT_EQ(form->CameraHandle, c.cameraHandle);
  // The pending mark goes from -1 to 0 even when the card fails, so a failed start is not tried
  // again. A card failure also leaves the program running, unlike a world that fails to load.
  EXPECT_EQ(form->FirstPaintPending, 0);
  EXPECT_EQ(form->RGAtmos->itemIndex(), 1);
  EXPECT_TRUE(exitCodes.empty());
}

// With a card, the start switches it on and then off, and each switch is logged twice, once from
// the start and once from the click handler that runs when RG3D is set. Without one, a single
// STATE_3D_card_use(0) remains. A failing card stops after the two calls with 1, before any of
// settingUp(). The case names become part of the test names, so they may hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cards, CardStartTest,
    ::testing::Values(CardCase{"present",
                               1,
                               1,
                               join(lines(R"(
                   STATE_3D_card_check_hardware_support()
                   STATE_engine_load_world("Heliovexsmall.wld","","Bitmaps",0)
                   STATE_3D_card_use(1)
                   STATE_3D_card_use(1)
                   STATE_3D_card_use(0)
                   STATE_3D_card_use(0)
                 )"),
                                    settingUp()),
                               {},
                               1,
                               true,
                               1},
                      CardCase{"absent",
                               0,
                               1,
                               join({kHardwareCheck, kSmallWorld,
                                     "STATE_3D_card_use(0)"},
                                    settingUp()),
                               {"No 3D-card hardware found"},
                               1,
                               false,
                               1},
                      CardCase{"failing",
                               1,
                               -1,
                               {kHardwareCheck, kSmallWorld,
                                "STATE_3D_card_use(1)", "STATE_3D_card_use(1)"},
                               {kCardError},
                               0,
                               true,
                               0}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(FormTest, TheBoxesOfTheStartHaveTheirForms) {
  engine.answer("STATE_3D_card_check_hardware_support", 0);
  makeForm().FormPaint();
  ASSERT_EQ(boxes->shown.size(), 1u);
  EXPECT_EQ(boxes->shown[0].caption, "Heliovex 3.7");
  EXPECT_EQ(boxes->shown[0].icon, Icon::None);
  EXPECT_EQ(boxes->shown[0].buttons, app::MessageBoxRequest::Buttons::Ok);

  engine.answer("STATE_3D_card_check_hardware_support", 1);
  // Queued after the first window's start on purpose: that start also makes one card call and
  // would have used up the -1. A new window is needed too, as the first has spent its first paint.
  engine.queue("STATE_3D_card_use", {-1});
  makeForm().FormPaint();
  ASSERT_EQ(boxes->shown.size(), 2u);
  EXPECT_EQ(boxes->shown[1].caption, "Error");
  EXPECT_EQ(boxes->shown[1].icon, Icon::Warning);
  EXPECT_EQ(boxes->shown[1].buttons, app::MessageBoxRequest::Buttons::Ok);
}

TEST_F(FormTest, SettingsLineTenChoosesTheWorldByExactComparisonWithZero) {
  // "00", " 0" and "-0" all read as the number zero, yet choose the small world: the line is
  // compared as text, and parsing it first would change which world loads.
  const std::pair<const char*, const char*> cases[] = {
      {"0", "Heliovex.wld"},       {"1", "Heliovexsmall.wld"},
      {"00", "Heliovexsmall.wld"}, {" 0", "Heliovexsmall.wld"},
      {"", "Heliovexsmall.wld"},   {"-0", "Heliovexsmall.wld"},
  };
  for (const auto& [line10, world] : cases) {
    SCOPED_TRACE(line10);
    // Ten lines come before the tested one, which puts it at index 10 counted from 0.
    writeSettings("0\r\n1\r\n0\r\n0\r\n1\r\n1\r\n0\r\n1000\r\n75\r\n90\r\n" +
                  std::string(line10) + "\r\n20\r\n1\r\n");
    engine.clearLog();
    makeForm().FormPaint();
    const auto loads = engine.callsTo("STATE_engine_load_world");
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0], "STATE_engine_load_world(\"" + std::string(world) +
                            "\",\"\",\"Bitmaps\",0)");
  }
}

TEST_F(FormTest, WithoutASettingsFileTheSmallWorldLoads) {
  makeForm().FormPaint();
  EXPECT_EQ(engine.callsTo("STATE_engine_load_world"),
            std::vector<std::string>{kSmallWorld});
}

TEST_F(FormTest, AWorldThatFailsToLoadEndsTheProgramAndNothingElseRuns) {
  // The engine reports a failed load with a nonzero answer; 0 means the world is loaded.
  engine.answer("STATE_engine_load_world", 1);
  TForm1& window = makeForm();
  // A pending restart makes the last check meaningful: ending through the load failure must not
  // launch the program again even though 10 was asked for.
  window.RestartRequest = 10;
  window.FormPaint();

  EXPECT_TRUE(logMatches(engine.log(), {kHardwareCheck, kSmallWorld}));
  ASSERT_EQ(boxes->shown.size(), 1u);
  EXPECT_EQ(boxes->shown[0].caption, "Error");
  EXPECT_EQ(boxes->shown[0].icon, Icon::Warning);
  EXPECT_EQ(boxes->shown[0].text, kLoadError);
  ASSERT_EQ(exitCodes.size(), 1u);
  EXPECT_NE(exitCodes[0], 0);
  EXPECT_FALSE(window.EngineReady);
  EXPECT_FALSE(window.Button4->isEnabled());

  // The paints that may still arrive before the loop ends do nothing.
  window.FormPaint();
  EXPECT_EQ(engine.log().size(), 2u);
  EXPECT_EQ(boxes->shown.size(), 1u);
  EXPECT_TRUE(launcher->launches.empty());
}

// The world starts loading before anything else of the engine start, and
// the first frame is drawn ahead once the start is through, after the
// paint handler; neither when the world fails to load.
TEST_F(FormTest, TheEngineGetsAHeadStartOnTheWorldAndTheFirstFrame) {
  for (const bool loads : {true, false}) {
    SCOPED_TRACE(loads);
    engine.answer("STATE_engine_load_world", loads ? 0 : 1);
    std::vector<std::string> ahead;
    size_t callsBeforeLoad = 99;
    std::vector<std::string> callsBeforeFrame;
    // Both callbacks write to this pass's local variables by reference, so they are set anew in
    // each pass, and before makeForm(), which already calls loadWorld.
    headStart.loadWorld = [&](const char* file, const char* folder) {
      ahead.push_back(std::string(file) + " " + folder);
      callsBeforeLoad = engine.log().size();
    };
    headStart.prepareFrame = [&](int32_t camera) {
      ahead.push_back("frame " + std::to_string(camera));
      callsBeforeFrame = engine.log();
    };
    writeSettings(
        "0\r\n1\r\n0\r\n0\r\n1\r\n1\r\n0\r\n1000\r\n75\r\n90\r\n0\r\n"
        "20\r\n1\r\n");
    engine.clearLog();
    TForm1& window = makeForm();  // asks for the world as it is created
    EXPECT_EQ(ahead, std::vector<std::string>{"Heliovex.wld Bitmaps"});
    EXPECT_EQ(callsBeforeLoad, 0u);
    window.FormPaint();
    // Still one entry straight after the paint handler: the frame is queued and comes only when
    // events are processed.
    EXPECT_EQ(ahead.size(), 1u);
    QCoreApplication::processEvents();
    // A second round of paint and events checks that the frame is prepared once, not after each
    // paint.
    window.FormPaint();
    QCoreApplication::processEvents();
    if (!loads) {
      EXPECT_EQ(ahead.size(), 1u);
      continue;
    }
    ASSERT_EQ(ahead.size(), 2u);
    EXPECT_EQ(ahead[1], "frame " + std::to_string(window.CameraHandle));
    EXPECT_NE(window.CameraHandle, 0);
    // The log as it stood when the frame was prepared equals the log now, so the start and reset
    // were complete by then and the second paint added no calls.
    EXPECT_EQ(callsBeforeFrame, engine.log());  // the start and the reset
  }
}

TEST_F(FormTest, APaintDuringTheHardwareBoxDoesNotStartTheEngineAgain) {
  engine.answer("STATE_3D_card_check_hardware_support", 0);
  TForm1& window = makeForm();
  int paintsDuringBox = 0;
  // Runs while the box is open, in the middle of the start. If the start could be entered again
  // from here, the nested paint would open another box and raise the count above one.
  boxes->whileOpen = [&](const app::MessageBoxRequest&) {
    ++paintsDuringBox;
    window.FormPaint();
    window.repaint();  // a real paint event as well
    QCoreApplication::processEvents();
  };
  window.show();
  window.FormPaint();
  QCoreApplication::processEvents();

  EXPECT_EQ(paintsDuringBox, 1);
  EXPECT_EQ(engine.callsTo("STATE_3D_card_check_hardware_support").size(), 1u);
  EXPECT_EQ(engine.callsTo("STATE_engine_load_world").size(), 1u);
  // The camera lookup comes after the box in the start, so one call shows that the interrupted
  // start went on to its later steps, and did so once.
  EXPECT_EQ(engine.callsTo("STATE_camera_get_using_name").size(), 1u);
}

TEST_F(FormTest, APaintAfterTheStartDoesNothing) {
  TForm1& window = makeForm();
  window.FormPaint();
  engine.clearLog();
  window.FormPaint();
  window.FormPaint();
  EXPECT_TRUE(logMatches(engine.log(), {}));
  EXPECT_TRUE(boxes->shown.empty());
}

TEST_F(FormTest, TheFirstRealPaintStartsTheEngineOnce) {
  TForm1& window = makeForm();
  EXPECT_TRUE(engine.log().empty());  // creating the window starts nothing
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  for (int i = 0; i < 3; ++i) {
    window.repaint();
    QCoreApplication::processEvents();
  }
  // The first and the last call of a start are each counted, so a start that is repeated or cut
  // short shows up in one of them.
  EXPECT_EQ(engine.callsTo("STATE_3D_card_check_hardware_support").size(), 1u);
  EXPECT_EQ(engine.callsTo("STATE_camera_set_elasticity").size(), 1u);
}

TEST_F(FormTest, AFailureInTheStartIsReportedOnceAndDoesNotEscape) {
  // The second card call comes from RG3DClick, run by setting RG3D: its
  // failure ends the start and reaches the one report.
  engine.throwOn("STATE_3D_card_use", 2, "card driver lost");
  TForm1& window = makeForm();
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QCoreApplication::processEvents();

  ASSERT_EQ(boxes->shown.size(), 1u);
  EXPECT_EQ(boxes->shown[0].caption, "Heliovex 3.7");
  EXPECT_EQ(boxes->shown[0].icon, Icon::Critical);
  EXPECT_EQ(boxes->shown[0].text, "card driver lost");
  // Picture quality is the first step after the card question, so no such call means the start
  // stopped at the failure and did not carry on.
  EXPECT_TRUE(engine.callsTo("STATE_engine_set_picture_quality").empty());
}

}  // namespace
}  // namespace test
