// SPDX-License-Identifier: GPL-2.0-or-later
#include "model/sliders.h"

#include <string>
#include <vector>

#include "model/catalogue.h"
#include "tests/model/model_fixture.h"

namespace model_test {
namespace {

using SlidersTest = ModelTest;

// --- orbit speed ---

TEST_F(SlidersTest, TrackSpeedSetsTheSpeedsAndShowsATenth) {
  // The caption number is a tenth of the position, rounded, while the base is the position over
  // -1000: 1006 shows 101 and gives -1.006. Mercury runs at 4.14 times the base and Triton at -2
  // times, so Triton's speed comes out positive, against the other bodies in the table.
  struct Case {
    int position;
    int shown;
    double base;
    double mercury;
    double triton;
  };
  const Case cases[] = {
      {0, 0, 0, 0, 0},
      {999, 100, -0.999, -0.999 * 4.14, 0.999 * 2},
      {1000, 100, -1, -4.14, 2},
      {1004, 100, -1.004, -1.004 * 4.14, 1.004 * 2},
      {1005, 100, -1.005, -1.005 * 4.14, 1.005 * 2},  // half: to the even 100
      {1006, 101, -1.006, -1.006 * 4.14, 1.006 * 2},
      {1015, 102, -1.015, -1.015 * 4.14, 1.015 * 2},  // half: to the even 102
      {10000, 1000, -10, -41.4, 20},
  };
  // The phase of 42 is a marker: a speed change that also moved a body along its orbit would show
  // in the loop below.
  resetModel(42);
  for (const Case& c : cases) {
    SCOPED_TRACE("position " + std::to_string(c.position));
    const std::string caption = applyTrackSpeed(model, c.position);
    EXPECT_EQ(caption, "MIN---Orbit Speed / Distance (" +
                           std::to_string(c.shown) + ")---MAX");
    EXPECT_DOUBLE_EQ(model.OrbitSpeedBase, c.base);
    EXPECT_DOUBLE_EQ(model.orbitOf(kMercury).Speed, c.mercury);
    EXPECT_DOUBLE_EQ(model.orbitOf(kTriton).Speed, c.triton);
    EXPECT_EQ(model.orbitOf(kSun).Speed, 0);
    // The reset gives the Sun phase 0 and not the drawn value, so the check starts at body 1.
    for (int body = 1; body < kBodyCount; ++body) {
      EXPECT_EQ(model.orbitOf(body).Phase, 42) << kCatalogue[body].name;
    }
  }
  // Checked once over all positions, so resetModel has to hand over an empty log as well.
  EXPECT_TRUE(engine.log().empty());
}

TEST_F(SlidersTest, TrackSpeedSwitchesTheMoonsToTheControlTable) {
  // Both factors are positive for a body whose speed is negative. Planets keep their factor, the
  // listed moons double theirs, and the Moon alone changes slightly, from 13.51 to 13.33.
  struct Case {
    int body;
    double afterReset;    // times OrbitSpeedBase
    double afterControl;  // times OrbitSpeedBase
  };
  const Case cases[] = {
      {kMercury, 4.14, 4.14},
      {kJupiter, 0.08, 0.08},
      {kPluto, 0.003, 0.003},
      {kMoon, 13.51, 13.33},
      {kIo, 2, 4},
      {kEuropa, 1.5, 3},
      {kGanymedes, 1, 2},
      {kCallisto, 0.5, 1},
      {kRhea, 1.5, 3},
      {kTitan, 1, 2},
      {kJapetus, 0.5, 1},
      {kTriton, -1, -2},
      {kCharon, 1, 2},
  };
  resetModel();
  // The speeds are copied out first because applyTrackSpeed overwrites them in the model.
  std::vector<double> resetSpeeds;
  for (const Case& c : cases)
    resetSpeeds.push_back(model.orbitOf(c.body).Speed);
  // Position 1000 gives the base -1 that the reset also uses, so a difference in speed can only
  // come from the table. Io goes from -2 to -4.
  applyTrackSpeed(model, 1000);
  for (size_t k = 0; k < std::size(cases); ++k) {
    SCOPED_TRACE(kCatalogue[cases[k].body].name);
    EXPECT_DOUBLE_EQ(resetSpeeds[k], -cases[k].afterReset);
    EXPECT_DOUBLE_EQ(model.orbitOf(cases[k].body).Speed,
                     -cases[k].afterControl);
  }
}

// --- model scale ---

TEST_F(SlidersTest, ModelScaleBelowTwentyAsksForTheSunOption) {
  struct Case {
    int position;
    bool runSunOption;
  };
  const Case cases[] = {
      {2, true}, {19, true}, {20, false}, {75, false}, {1000, false}};
  resetModel();
  for (const Case& c : cases) {
    SCOPED_TRACE("position " + std::to_string(c.position));
    // The function only reports that the Sun option is due and leaves running it to the caller;
    // the scale is stored in either case, below 20 too.
    const ModelScaleResult result = applyModelScale(model, c.position);
    EXPECT_EQ(result.caption,
              "MIN---Model Scale (" + std::to_string(c.position) + ")---MAX");
    EXPECT_EQ(result.runSunOption, c.runSunOption);
    EXPECT_EQ(model.OrbitScale, c.position);
  }
  EXPECT_TRUE(engine.log().empty());
}

// --- zoom ---

TEST_F(SlidersTest, ZoomScaleZoomsTheCamera) {
  const int32_t camera = engine.handleOf("camera");
  for (int position : {2, 90, 150}) {
    SCOPED_TRACE("position " + std::to_string(position));
    // Cleared for each position, so the match proves exactly one zoom call per move.
    engine.clearLog();
    EXPECT_EQ(applyZoomScale(camera, position),
              "MIN---Zoom Scale (" + std::to_string(position) + ")---MAX");
    EXPECT_TRUE(test::logMatches(
        engine.log(), {"STATE_camera_set_zoom(" + std::to_string(camera) + "," +
                       std::to_string(position) + ")"}));
  }
}

// --- rotation speed ---

// The reset's spin calls, repeated with the new rate.
TEST_F(SlidersTest, RotateSpeedRepeatsTheResetsSpinCalls) {
  // The reset gets rotation 20, the position applied again below, and a draw that returns its
  // lower bound, so the run is repeatable.
  resetModelState(model, {1000, 20, engine.handleOf("camera")},
                  [](int lo, int) { return lo; });
  const std::vector<std::string> resetLog = engine.log();
  // The spins end the reset's log: 46 entries for 23 objects, namely three clouds, the ring and 19
  // bodies. They are copied before the log is cleared.
  const std::vector<std::string> resetSpins(resetLog.end() - 46,
                                            resetLog.end());
  engine.clearLog();
  EXPECT_EQ(applyRotateSpeed(model, 20), "MIN---Rotation Speed (20)---MAX");
  EXPECT_EQ(model.SpinSpeed, 2);
  EXPECT_TRUE(test::logMatches(engine.log(), resetSpins));
}

TEST_F(SlidersTest, RotateSpeedSetsEverySpinRate) {
  // The rate is a tenth of the position and bodies take it negated: 55 gives 5.5 and -5.5. At 0
  // the body rate carries no minus sign.
  struct Case {
    int position;
    const char* rate;  // SpinSpeed as the engine receives it
    const char* bodyRate;
  };
  const Case cases[] = {{0, "0", "0"}, {55, "5.5", "-5.5"}, {100, "10", "-10"}};
  const std::vector<std::string> clouds = {"TellusCloud", "VenusCloud",
                                           "MarsCloud"};
  // Listed in the order of the calls, which the comparison depends on; Uranus comes after Pluto.
  const std::vector<std::string> bodies = {
      "Mercury", "Venus",   "tellus",    "Mars",     "Jupiter",
      "Saturn",  "neptune", "Pluto",     "Uranus",   "moon",
      "iomoon",  "europa",  "ganymedes", "callisto", "rhea",
      "titan",   "japetus", "triton",    "charon"};
  resetModel();
  for (const Case& c : cases) {
    SCOPED_TRACE("position " + std::to_string(c.position));
    engine.clearLog();
    EXPECT_EQ(
        applyRotateSpeed(model, c.position),
        "MIN---Rotation Speed (" + std::to_string(c.position) + ")---MAX");
    // Clouds and ring take the rate on the third value, bodies on the first. At 55 a cloud gets
    // -0.1,0.1,5.5, the ring 0,0,5.5 and a body -5.5,0,0.
    auto spin = [&](const std::string& name, const std::string& rates) {
      return "STATE_object_set_physics_rotation(" +
             std::to_string(engine.handleOf(name)) + ",1," + rates + ")";
    };
    std::vector<std::string> expected;
    for (const std::string& cloud : clouds) {
      expected.push_back(spin(cloud, std::string("-0.1,0.1,") + c.rate));
    }
    expected.push_back(spin("Satring", std::string("0,0,") + c.rate));
    for (const std::string& body : bodies) {
      expected.push_back(spin(body, std::string(c.bodyRate) + ",0,0"));
    }
    // Filtered to the rotation calls, since the spins log other entries between them.
    EXPECT_TRUE(test::logMatches(
        engine.callsTo("STATE_object_set_physics_rotation"), expected));
  }
}

// --- the captions ---

TEST(SliderCaption, WritesThePositionWithItsSign) {
  // The last case is the lowest 32-bit value, written as a subtraction because 2147483648 does not
  // fit an int before the minus applies.
  const struct {
    std::string_view quantity;
    int32_t position;
    std::string_view caption;
  } cases[] = {
      {"Height of View", -250, "MIN---Height of View (-250)---MAX"},
      {"Height of View", 10000, "MIN---Height of View (10000)---MAX"},
      {"Bank Angle", 0, "MIN---Bank Angle (0)---MAX"},
      {"Bank Angle", -180, "MIN---Bank Angle (-180)---MAX"},
      {"Orbit Speed / Distance", -2147483647 - 1,
       "MIN---Orbit Speed / Distance (-2147483648)---MAX"},
  };
  for (const auto& c : cases) {
    // A new buffer for each case, so no text of a longer caption can carry over into the next.
    CaptionBuffer buffer;
    EXPECT_EQ(sliderCaption(buffer, c.quantity, c.position), c.caption);
  }
}

}  // namespace
}  // namespace model_test
