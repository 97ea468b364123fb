// SPDX-License-Identifier: GPL-2.0-or-later
// The window's frame tick: the captions it writes, the view it renders into,
// and how a failure of a tick reaches the window's report.
#include <gtest/gtest.h>

#include <QLabel>
#include <QMovie>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "tests/support/view_fixture.h"
#include "ui/radio_group.h"
#include "ui/track_bar.h"
#include "view/presentation.h"

namespace test {
namespace {

// --- the tick on the window ---

TEST_F(ViewFormTest, TickWritesBothCaptionsAndRendersIntoTheView) {
  const struct {
    int angledist, bank;
    const char* labeldist;
    const char* labelBank;
  } cases[] = {
      {-250, 0, "MIN---Height of View (-250)---MAX",
       "MIN---Bank Angle (0)---MAX"},
      {10000, -180, "MIN---Height of View (10000)---MAX",
       "MIN---Bank Angle (-180)---MAX"},
      {0, 45, "MIN---Height of View (0)---MAX", "MIN---Bank Angle (45)---MAX"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.labeldist);
    window().Angledist->setPosition(c.angledist);
    window().Bankbar->setPosition(c.bank);
    engine.clearLog();
    window().Timer2Timer();
    EXPECT_EQ(window().Labeldist->text().toStdString(), c.labeldist);
    EXPECT_EQ(window().LabelBank->text().toStdString(), c.labelBank);
    for (QLabel* label : {window().Labeldist, window().LabelBank}) {
      EXPECT_EQ(label->size(), label->sizeHint()) << "refitted";
    }
    EXPECT_EQ(engine.callsTo("STATE_engine_render"),
              lines("STATE_engine_render(" + std::to_string(kViewWindow) + "," +
                    std::to_string(window().CameraHandle) + ")"));
  }
}

TEST_F(ViewFormTest, FreezeAllBanksByTheBarAndTheCardFollowsRG3D) {
  window().panels.Frozen = 1;
  window().Bankbar->setPosition(-35);
  window().RG3D->setItemIndex(0);
  engine.queue("STATE_engine_render", {0, 0, 0});
  engine.clearLog();
  window().Timer2Timer();
  const std::string camera = std::to_string(window().CameraHandle);
  EXPECT_EQ(engine.callsTo("STATE_camera_set_bank"),
            lines("STATE_camera_set_bank(" + camera + ",-35)\n" +
                  "STATE_camera_set_bank(" + camera + ",-35)\n" +
                  "STATE_camera_set_bank(" + camera + ",-35)"));
  EXPECT_EQ(engine.callsTo("STATE_3D_card_use"),
            lines("STATE_3D_card_use(1)\nSTATE_3D_card_use(1)\n"
                  "STATE_3D_card_use(1)"));
  EXPECT_EQ(window().view.DwellTime, 30);
}

// A failure the tick does not catch goes to the window's one report, once,
// and the frame timer runs on; one it catches switches the card off and is
// never reported.
TEST_F(ViewFormTest, FailuresOfATickAndTheWindowsReport) {
  const struct {
    const char* name;
    const char* function;
    size_t reports;
    size_t cardOff;
  } cases[] = {
      {"outside the guard", "STATE_camera_get_location", 1, 0},
      {"in the presentation", "STATE_object_enable", 1, 0},
      {"inside the guard", "STATE_engine_render", 0, 1},
  };
  window().view.SelectedBody = 6;  // a presentation that enables objects
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    boxes->shown.clear();
    engine.throwOn(c.function, 1, "lost device");
    engine.clearLog();
    const int32_t dwellBefore = window().view.DwellTime;
    QTimer& timer = *window().Timer2;
    timer.start();
    // Two ticks: the one that fails and the one after it.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return window().view.DwellTime >= dwellBefore + 20; }, 5000));
    timer.stop();
    ASSERT_EQ(boxes->shown.size(), c.reports);
    if (c.reports != 0) {
      EXPECT_EQ(boxes->shown[0].text, "lost device");
      EXPECT_EQ(boxes->shown[0].caption, kApplicationTitle);
      EXPECT_EQ(boxes->shown[0].icon, app::MessageBoxRequest::Icon::Critical);
    }
    EXPECT_EQ(engine.callsTo("STATE_3D_card_use").size(), c.cardOff);
    EXPECT_GE(engine.callsTo(c.function).size(), 2u)
        << "called again after the failure";
    EXPECT_FALSE(engine.callsTo("STATE_engine_render").empty())
        << "a later pass draws again";
  }
}

}  // namespace
}  // namespace test
