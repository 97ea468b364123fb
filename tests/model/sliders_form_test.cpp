// SPDX-License-Identifier: GPL-2.0-or-later
// The model sliders moved by the user in a started window: their captions,
// their engine calls and the speed table they switch the moons to.
#include <gtest/gtest.h>

#include <QLabel>

#include "model/catalogue.h"
#include "tests/support/window_fixture.h"
#include "ui/radio_group.h"
#include "ui/track_bar.h"

namespace test {
namespace {

TEST_F(WindowTest, EachSliderWritesItsCaptionAndMakesItsCalls) {
  struct Case {
    const char* what;
    ui::TrackBar* TForm1::*bar;
    int position;
    QLabel* TForm1::*label;
    const char* caption;
    bool spins;  // the rotation control's 23 spin calls at `rate`
    const char* rate;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"speed 0",
       &TForm1::TrackSpeed,
       0,
       &TForm1::LabelSpeed,
       "MIN---Orbit Speed / Distance (0)---MAX",
       false,
       "",
       {}},
      {"speed 1006",
       &TForm1::TrackSpeed,
       1006,
       &TForm1::LabelSpeed,
       "MIN---Orbit Speed / Distance (101)---MAX",
       false,
       "",
       {}},
      // With the Sun option Off, a scale below 20 hides the big Sun.
      {"scale 19",
       &TForm1::ModelScale,
       19,
       &TForm1::ModelLabel,
       "MIN---Model Scale (19)---MAX",
       false,
       "",
       {"STATE_object_disable(12)"}},
      {"scale 20",
       &TForm1::ModelScale,
       20,
       &TForm1::ModelLabel,
       "MIN---Model Scale (20)---MAX",
       false,
       "",
       {}},
      {"zoom 45",
       &TForm1::ZoomScale,
       45,
       &TForm1::ZoomLabel,
       "MIN---Zoom Scale (45)---MAX",
       false,
       "",
       {"STATE_camera_set_zoom(1,45)"}},
      {"rotation 0",
       &TForm1::RotateSpeed,
       0,
       &TForm1::RotateLabel,
       "MIN---Rotation Speed (0)---MAX",
       true,
       "0",
       {}},
      {"rotation 100",
       &TForm1::RotateSpeed,
       100,
       &TForm1::RotateLabel,
       "MIN---Rotation Speed (100)---MAX",
       true,
       "10",
       {}},
  };
  TForm1& window = startWindow();
  window.RGSun->setItemIndex(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine.clearLog();
    (window.*c.bar)->setValue(c.position);  // as the user's move arrives
    EXPECT_EQ((window.*c.label)->text().toStdString(), c.caption);
    EXPECT_EQ((window.*c.label)->width(),
              (window.*c.label)->sizeHint().width());
    EXPECT_TRUE(
        logMatches(engine.log(), c.spins ? spinCalls(c.rate) : c.calls));
  }
  EXPECT_EQ(window.model.OrbitScale, 20);
  EXPECT_DOUBLE_EQ(window.model.SpinSpeed, 10);
}

// Without a settings file the moons keep the reset's speeds until the user
// moves the speed control.
TEST_F(WindowTest, MovingTheSpeedSwitchesTheMoonsToTheControlsTable) {
  TForm1& window = startWindow();
  EXPECT_DOUBLE_EQ(window.model.orbitOf(kIo).Speed, -2);
  EXPECT_DOUBLE_EQ(window.model.orbitOf(kMoon).Speed, -13.51);
  const double phase = window.model.orbitOf(kIo).Phase;
  window.TrackSpeed->setValue(2000);
  EXPECT_DOUBLE_EQ(window.model.OrbitSpeedBase, -2);
  EXPECT_DOUBLE_EQ(window.model.orbitOf(kIo).Speed, -8);
  EXPECT_DOUBLE_EQ(window.model.orbitOf(kMoon).Speed, -26.66);
  EXPECT_DOUBLE_EQ(window.model.orbitOf(kTriton).Speed, 4);
  EXPECT_DOUBLE_EQ(window.model.orbitOf(kMercury).Speed, -8.28);
  EXPECT_EQ(window.model.orbitOf(kIo).Phase, phase);
}

}  // namespace
}  // namespace test
