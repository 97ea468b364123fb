// SPDX-License-Identifier: GPL-2.0-or-later
// The camera's flight: the track of every pass, the approach point, the
// speed, the viewing height and the tour.
#include "view/camera_track.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "model/model_state.h"
#include "tests/support/recording_backend.h"

namespace {

using test::lines;
using test::logMatches;
using view::Point3;

// Runs the flight's calculations on a bare `ViewState`, with a recording backend in the engine's
// place, so that engine calls can be compared as text. `UpdateCameraTrack` is the whole pass: it
// reads the camera's location, plans the approach, replaces the track and puts the camera on it
// unless frozen. `PlanApproach` is the middle part, which sets the speed, moves the tour on and
// turns the target into the approach point. The selected body, dwell time and tour counter stay in
// the view from one call to the next, so tables that depend on them set them again in each row.
constexpr int32_t kCamera = 9;
constexpr double kPlaneZ = 1000000;

class CameraTrackTest : public ::testing::Test {
 protected:
  test::RecordingBackend recorder;
  // Declared after the recorder because it holds on to it: members are destroyed in reverse order,
  // so this one goes first.
  test::ScopedBackend installed{recorder};
  ViewState view;
  Point3 trackOffset{5, 6, 7};
  view::CameraTrackInputs inputs{.Frozen = 0, .OrbitPlaneZ = kPlaneZ};
};

// --- one update, whole ---

TEST_F(CameraTrackTest, OneUpdateFliesLevelTowardsTheBodyAndDescends) {
  recorder.setCameraLocation(kCamera, 1024, 768, 1010000);
  // A stale handle, which the pass has to replace with that of the track it creates.
  view.TrackHandle = 77;
  view.SelectedBody = 3;
  Point3 target = {5000, 768, kPlaneZ};

  // The pass measures the distance on the level, at the camera's own height. Counting the drop of
  // 10000 would make it about 10761 instead of 3976, and the stride about 2690 instead of 994.
  view::UpdateCameraTrack(view, trackOffset, kCamera, target, inputs);

  // d = (3976, 0 -> 1, 0 -> 1): a quarter of ~3976 ahead, speed by n = 994.
  EXPECT_TRUE(logMatches(recorder.log(), lines(R"(
    STATE_camera_set_track_offset(9,[0,0,0])
    STATE_camera_get_location(9)
    STATE_camera_set_speed(9,[198.8,248.5,331.3333333333333])
    STATE_track_delete_all()
    STATE_track_create("New_track",0,[[1024,768,1010000],[4005.9999371227386,767.7499999841858,1000000]],2)
    STATE_camera_set_track(9,1)
  )")));
  EXPECT_EQ(trackOffset, (Point3{0, 0, 0}));
  EXPECT_EQ(view.TrackHandle, recorder.handleOf("New_track"));
  EXPECT_EQ(view.CameraSpeed, (Point3{198.8, 248.5, 994.0 / 3}));
  EXPECT_EQ(target, (Point3{4005.9999371227386, 767.7499999841858, kPlaneZ}));
  EXPECT_EQ(view.TourTicks, 1);
}

TEST_F(CameraTrackTest, FrozenCreatesTheTrackButLeavesTheCameraOffIt) {
  recorder.setCameraLocation(kCamera, -300, 40000, 1002000);
  inputs.Frozen = 1;
  inputs.AngledistPosition = 700;
  view.SelectedBody = 6;
  // Both halves go to the even neighbour, 12 and -2; rounding away from zero would give 13 and -3.
  Point3 target = {12.5, -2.5, kPlaneZ};

  view::UpdateCameraTrack(view, trackOffset, kCamera, target, inputs);

  // No stride: the approach point is the rounded target at the viewing height.
  EXPECT_TRUE(logMatches(recorder.log(), lines(R"(
    STATE_camera_set_track_offset(9,[0,0,0])
    STATE_camera_get_location(9)
    STATE_camera_set_speed(9,[0,0,0])
    STATE_track_delete_all()
    STATE_track_create("New_track",0,[[-300,40000,1002000],[12,-2,1000700]],2)
  )")));
  EXPECT_EQ(view.TrackHandle, recorder.handleOf("New_track"));
}

// --- the approach, by the distance ---

TEST_F(CameraTrackTest, ApproachStrideSpeedAndPoint) {
  // The approach point is target - d / divisor * stride, where the divisor is the whole distance
  // rounded. Up to and including 1000000 the stride is a quarter of the distance, beyond that a
  // flat 1000000. For (3000000, 4000000) the distance is 5000000, so x becomes 3000000 - 0.6 *
  // 1000000 = 2400000. Unlike the whole pass, `PlanApproach` counts the height difference it is
  // given.
  const double sqrt3 = std::sqrt(3.0);
  const struct {
    const char* name;
    int32_t frozen;
    Point3 camera;
    Point3 target;
    Point3 speed;
    Point3 approach;  // z before the viewing height replaces it
  } cases[] = {
      // sqrt(576^2 + 621568^2 + 783360^2) is 1000000 exactly: a quarter of it.
      {"distance exactly 1000000",
       0,
       {1000, 2000, 3000},
       {1576, 623568, 786360},
       {50000, 62500, 250000.0 / 3},
       {1576 - 144, 623568 - 155392, 786360 - 195840}},
      // The zero differences count as 1, so this is just above 1000000.
      {"1000000 along x alone",
       0,
       {0, 0, 0},
       {1000000, 0, 0},
       {200000, 250000, 1000000.0 / 3},
       {1000000 - 1000000 / 1000000.0 * 1000000, -1 / 1000000.0 * 1000000,
        -1 / 1000000.0 * 1000000}},
      // Far beyond the limit the stride stays 1000000.
      {"far away",
       0,
       {0, 0, 0},
       {3000000, 4000000, 0},
       {200000, 250000, 1000000.0 / 3},
       {3000000 - 3000000 / 5000000.0 * 1000000,
        4000000 - 4000000 / 5000000.0 * 1000000, -1 / 5000000.0 * 1000000}},
      // d = (1, 1, 1): stride sqrt(3)/4 rounds to 0, divisor 2.
      {"camera on the target's x and y",
       0,
       {1024, 768, 5},
       {1024, 768, 5},
       {0, 0, 0},
       {1024 - sqrt3 / 8, 768 - sqrt3 / 8, 5 - sqrt3 / 8}},
      {"frozen far away",
       1,
       {0, 0, 0},
       {3000000.4, -4000000.6, 0.5},
       {0, 0, 0},
       {3000000, -4000001, 0}},
      {"frozen close by",
       1,
       {10, 10, 10},
       {10, 10, 10},
       {0, 0, 0},
       {10, 10, 10}},
  };
  // Not the Sun, so no lift is added and every row ends at the plane's height.
  view.SelectedBody = 4;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    inputs.Frozen = c.frozen;
    // A copy, because the call overwrites the target with the approach point.
    Point3 target = c.target;
    recorder.clearLog();

    view::PlanApproach(view, kCamera, c.camera, target, inputs);

    EXPECT_EQ(view.CameraSpeed, c.speed);
    EXPECT_EQ(recorder.callsTo("STATE_camera_set_speed").size(), 1u);
    EXPECT_DOUBLE_EQ(target[0], c.approach[0]);
    EXPECT_DOUBLE_EQ(target[1], c.approach[1]);
    EXPECT_EQ(target[2], kPlaneZ);
  }
}

TEST_F(CameraTrackTest, SpeedTakesTheStrideToTheNearestHalfToEven) {
  // The first and third rows tell the rounding apart: 12.5 gives 12 and 14.5 gives 14, where
  // rounding halves up would give 13 and 15. The last two rows sit just off a half, at about 12.52
  // and 14.48, and go to the nearest whole number.
  const struct {
    Point3 d;  // whole distances 50, 54 and 58: strides 12.5, 13.5, 14.5
    double n;
  } cases[] = {
      {{18, 24, 40}, 12},   {{4, 14, 52}, 14},   {{6, 32, 48}, 14},
      {{18, 24, 40.1}, 13}, {{6, 32, 47.9}, 14},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.d[0] << "," << c.d[1] << "," << c.d[2]);
    Point3 target = c.d;
    view::PlanApproach(view, kCamera, {0, 0, 0}, target, inputs);
    EXPECT_EQ(view.CameraSpeed, (Point3{c.n * 0.2, c.n * 0.25, c.n / 3}));
  }
}

TEST_F(CameraTrackTest, ViewingHeightFollowsTheSliderAndLiftsOverTheSun) {
  const struct {
    int32_t body;
    int32_t angledist;
    double z;
  } cases[] = {
      {kSun, 0, kPlaneZ + 50000},     {kSun, -250, kPlaneZ + 49750},
      {kSun, 10000, kPlaneZ + 60000}, {3, 0, kPlaneZ},
      {3, -250, kPlaneZ - 250},       {19, -10000, kPlaneZ - 10000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.body << " at " << c.angledist);
    view.SelectedBody = c.body;
    inputs.AngledistPosition = c.angledist;
    // The height given here is replaced, not added to: the result is the plane's height plus the
    // slider's position, plus 50000 for the Sun.
    Point3 target = {500, 500, 0};
    view::PlanApproach(view, kCamera, {0, 0, 0}, target, inputs);
    EXPECT_EQ(target[2], c.z);
  }
}

// --- the tour ---

// Frozen, the stride is 0, so only the counter and the ALL mode decide.
std::vector<int32_t> tourWhileFrozen(ViewState& view, int updates) {
  view::CameraTrackInputs frozen{.Frozen = 1, .OrbitPlaneZ = kPlaneZ};
  std::vector<int32_t> visited = {view.SelectedBody};
  for (int i = 0; i < updates; ++i) {
    // All state that matters lies in `view`, so a second call carries on the same tour where the
    // first one stopped.
    Point3 target = {0, 0, 0};
    view::PlanApproach(view, kCamera, {0, 0, 0}, target, frozen);
    if (view.SelectedBody != visited.back()) {
      visited.push_back(view.SelectedBody);
      EXPECT_EQ(view.DwellTime, 0) << "a tour step restarts the dwell time";
    }
    // Stands in for the time that passes between updates. Without it the dwell time would stay at
    // 0 and the check for a restart would prove nothing.
    view.DwellTime += 10;
  }
  return visited;
}

TEST_F(CameraTrackTest, TourVisitsMercuryToTritonAndWrapsEvery101Updates) {
  view.AllSelected = true;
  view.SelectedBody = 1;
  // Step k comes on update 101 * k + 1, so these 1819 updates end exactly on the 18th step, the
  // one from 18 back to 1.
  const std::vector<int32_t> visited = tourWhileFrozen(view, 101 * 18 + 1);
  // The first step comes on update 102 (TourTicks counts 1..101 from 0).
  EXPECT_EQ(visited, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11,
                                           12, 13, 14, 15, 16, 17, 18, 1}));
}

TEST_F(CameraTrackTest, TourStepsOnlyOncePer101Updates) {
  view.AllSelected = true;
  view.SelectedBody = 5;
  EXPECT_EQ(tourWhileFrozen(view, 101), (std::vector<int32_t>{5}));
  EXPECT_EQ(view.TourTicks, 101);
  EXPECT_EQ(tourWhileFrozen(view, 1), (std::vector<int32_t>{5, 6}));
  EXPECT_EQ(view.TourTicks, 1);
  // One update fewer than at the start, because the update that made the step already left the
  // counter at 1.
  EXPECT_EQ(tourWhileFrozen(view, 100), (std::vector<int32_t>{6}));
  EXPECT_EQ(tourWhileFrozen(view, 1), (std::vector<int32_t>{6, 7}));
}

TEST_F(CameraTrackTest, TourFromCharonGoesToMercury) {
  view.AllSelected = true;
  // The round turns back after 18, so 19 is reached only by choosing it; the step from there must
  // go to 1 and not on to 20.
  view.SelectedBody = 19;
  view.TourTicks = 101;
  EXPECT_EQ(tourWhileFrozen(view, 1), (std::vector<int32_t>{19, 1}));
}

TEST_F(CameraTrackTest, TourStepFromTheSunTakesMercurysHeightAtOnce) {
  // The target still belongs to the Sun, the height to the new body.
  view.AllSelected = true;
  // The step has to come before the height is chosen. In the other order the Sun's lift would
  // still apply and the height would be 1050000.
  view.SelectedBody = kSun;
  view.TourTicks = 101;
  inputs.Frozen = 1;
  Point3 target = {1024, 768, 0};
  view::PlanApproach(view, kCamera, {0, 0, 0}, target, inputs);
  EXPECT_EQ(view.SelectedBody, 1);
  EXPECT_EQ(target, (Point3{1024, 768, kPlaneZ}));
}

TEST_F(CameraTrackTest, TourWaitsUntilTheCameraIsCloseEnough) {
  // Near the target the step needs distance < 4 x (DwellTime + 1000).
  const struct {
    const char* name;
    bool allSelected;
    int32_t dwellTime;
    double distance;  // along x; y and z count 1 each
    bool steps;
  } cases[] = {
      {"far: stride 1000000", true, 4010, 3000000, false},
      {"within reach", true, 4000, 19990, true},
      {"just out of reach", true, 4000, 20010, false},
      {"no dwell yet, close", true, 0, 3990, true},
      {"no dwell yet, not close", true, 0, 4010, false},
      {"not in the ALL mode", false, 4000, 100, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    view.AllSelected = c.allSelected;
    view.SelectedBody = 8;
    view.DwellTime = c.dwellTime;
    // The counter is due in every row, so only the distance and the mode decide. With a dwell time
    // of 4000 the limit is 4 * 5000 = 20000, which lies between the rows at 19990 and 20010.
    view.TourTicks = 101;
    Point3 target = {c.distance, 0, 0};
    view::PlanApproach(view, kCamera, {0, 0, 0}, target, inputs);
    EXPECT_EQ(view.SelectedBody, c.steps ? 9 : 8);
    // Without a step the dwell time is kept, but capped: 4010 becomes 4000.
    EXPECT_EQ(view.DwellTime, c.steps ? 0 : std::min(c.dwellTime, 4000));
  }
}

TEST_F(CameraTrackTest, ClocksAreCappedAndCounted) {
  // The dwell time has an upper limit only, so -20 stays as it is. The counter goes from 101 back
  // to 1 even when the camera is too far for a step, so a missed chance comes again 101 updates
  // later.
  const struct {
    int32_t dwellTime, tourTicks;
    int32_t dwellAfter, ticksAfter;
  } cases[] = {
      {4010, 0, 4000, 1},     {4000, 50, 4000, 51}, {3990, 100, 3990, 101},
      {123456, 101, 4000, 1}, {-20, 101, -20, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dwellTime << ", " << c.tourTicks);
    view.DwellTime = c.dwellTime;
    view.TourTicks = c.tourTicks;
    Point3 target = {9e6, 0, 0};  // far: no tour step
    view.AllSelected = true;
    view::PlanApproach(view, kCamera, {0, 0, 0}, target, inputs);
    EXPECT_EQ(view.DwellTime, c.dwellAfter);
    EXPECT_EQ(view.TourTicks, c.ticksAfter);
  }
}

TEST_F(CameraTrackTest, OnlyThisPassTrackExists) {
  for (int pass = 0; pass < 3; ++pass) {
    Point3 target = {1000.0 * pass, 0, 0};
    view::UpdateCameraTrack(view, trackOffset, kCamera, target, inputs);
  }
  const auto creates = recorder.callsTo("STATE_track_create");
  const auto deletes = recorder.callsTo("STATE_track_delete_all");
  ASSERT_EQ(creates.size(), 3u);
  EXPECT_EQ(deletes.size(), 3u);
  for (const auto& line : creates) {
    // Only the start is compared, since the end point differs from pass to pass.
    EXPECT_TRUE(line.starts_with(R"(STATE_track_create("New_track",0,)"));
  }
  // Each create comes right after a delete of all tracks.
  for (size_t i = 1; i < recorder.log().size(); ++i) {
    // Deleting first keeps tracks from piling up, and deleting after the create would remove the
    // new track too.
    if (recorder.log()[i].starts_with("STATE_track_create")) {
      EXPECT_EQ(recorder.log()[i - 1], "STATE_track_delete_all()");
    }
  }
}

}  // namespace
