// SPDX-License-Identifier: GPL-2.0-or-later
// The window's camera track: what the flight reads from the window's
// controls and camera.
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

// --- the camera track on the window's controls ---

TEST_F(ViewFormTest, TheFlightReadsHeightOfViewFreezeAllAndTheCamera) {
  // Both tests set the window's controls and view state, call its `UpdateCameraTrack` and read the
  // outcome from the engine's log and the changed target. In this table a track runs from the
  // camera's place to the approach point. The Sun's row at 400 ends at 1000000 + 50000 + 400 =
  // 1050400.
  const int32_t camera = window().CameraHandle;
  const struct {
    int32_t frozen;
    int angledist;
    int32_t body;
    const char* track;
    size_t cameraPutOnTrack;
  } cases[] = {
      {1, -250, 6,
       R"(STATE_track_create("New_track",0,[[1024,768,1010000],[50000,-20000,999750]],2))",
       0},
      {1, 400, kSun,
       R"(STATE_track_create("New_track",0,[[1024,768,1010000],[1024,768,1050400]],2))",
       0},
      {0, 0, kSun,
       R"(STATE_track_create("New_track",0,[[1024,768,1010000],[1023.7834936490539,767.7834936490539,1050000]],2))",
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.track);
    window().panels.Frozen = c.frozen;
    window().Angledist->setPosition(c.angledist);
    window().view.SelectedBody = c.body;
    // Starts away from zero, so that the check below shows the update itself clearing it.
    window().TrackOffset = {7, 8, 9};
    // Cleared after the controls are set, so the counts below cover this one update.
    engine.clearLog();
    const auto& place = window().model.orbitOf(c.body);
    std::array<double, 3> target = {place.X, place.Y, 1000000};
    window().UpdateCameraTrack(camera, target);
    EXPECT_EQ(engine.callsTo("STATE_track_create"), lines(c.track));
    EXPECT_EQ(engine.callsTo("STATE_camera_set_track").size(),
              c.cameraPutOnTrack);
    EXPECT_EQ(window().TrackOffset, (std::array<double, 3>{0, 0, 0}));
  }
}

TEST_F(ViewFormTest, TheApproachReadsFreezeAllHeightOfViewAndTheCamera) {
  const struct {
    int32_t frozen;
    const char* speed;
    double approachX, approachY;
  } cases[] = {
      // Just under 1000000 away on the level: a quarter of the distance is
      // the stride.
      {0, "[50000,62500,83333.33333333333]", 450000, 600000},
      {1, "[0,0,0]", 600000, 799999},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frozen);
    window().panels.Frozen = c.frozen;
    window().Angledist->setPosition(120);
    window().view.SelectedBody = 6;
    engine.setCameraLocation(window().CameraHandle, 0, 0, 0);
    engine.clearLog();
    // The height of 640000 must not count. On the level the distance is about 999999 and the
    // stride 250000, which gives a speed of 250000 * 0.2 = 50000 along x. With the height it would
    // be about 1187000, past the limit, and the stride would jump to 1000000.
    std::array<double, 3> target = {600000, 799999, 640000};
    window().UpdateCameraTrack(window().CameraHandle, target);
    EXPECT_EQ(
        engine.callsTo("STATE_camera_set_speed"),
        lines("STATE_camera_set_speed(" +
              std::to_string(window().CameraHandle) + "," + c.speed + ")"));
    EXPECT_NEAR(target[0], c.approachX, 1);
    EXPECT_NEAR(target[1], c.approachY, 1);
    // The height is the plane's 1000000 plus the slider's 120, frozen or not.
    EXPECT_EQ(target[2], 1000120);
  }
}

}  // namespace
}  // namespace test
