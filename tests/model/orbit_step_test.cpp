// SPDX-License-Identifier: GPL-2.0-or-later
#include "model/orbit_step.h"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "model/catalogue.h"
#include "model/sliders.h"
#include "tests/model/model_fixture.h"

namespace model_test {
namespace {

using OrbitStepTest = ModelTest;

double distance(const BodyOrbit& a, const BodyOrbit& b) {
  return std::hypot(a.X - b.X, a.Y - b.Y);
}

// --- radii ---

TEST_F(OrbitStepTest, RadiiFollowTheModelScaleAndKeepMoonsClear) {
  struct Case {
    int scale;
    int body;
    double radius;
  };
  const Case cases[] = {
      // planets: scale times the distance from the Sun
      {75, kMercury, 75 * 57.9},
      {75, kPluto, 75 * 5900},
      {2, kVenus, 2 * 108.2},
      // the Moon: a third of Tellus's size, not its own
      {75, kMoon, 75 * 0.384 + 4450.0 / 3},
      {2, kMoon, 2 * 0.384 + 4450.0 / 3},
      // the other moons: their own size and a third of their planet's
      {75, kIo, 75 * 0.4 + 0.14 * 4450 + 11.194 * 4450 / 3},
      {75, kTitan, 75 * 2.948 + 0.202 * 4450 + 9.407 * 4450 / 3},
      {75, kTriton, 75 * 0.354 + 0.125 * 4450 + 3.88 * 4450 / 3},
      {2, kCharon, 2 * 0.354 + 0.125 * 4450 + 0.18 * 4450 / 3},
      {2, kJapetus, 2 * 8.04 + 0.0564 * 4450 + 9.407 * 4450 / 3},
      {2, kCallisto, 2 * 2 + 0.189 * 4450 + 11.194 * 4450 / 3},
  };
  resetModel();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(kCatalogue[c.body].name) + " at scale " +
                 std::to_string(c.scale));
    model.OrbitScale = c.scale;
    stepOrbits(model);
    EXPECT_DOUBLE_EQ(model.orbitOf(c.body).RadiusX, c.radius);
    EXPECT_DOUBLE_EQ(model.orbitOf(c.body).RadiusY, c.radius);
  }
  // The Sun keeps the radii the reset drew.
  EXPECT_EQ(model.orbitOf(kSun).RadiusX, 1);
  EXPECT_EQ(model.orbitOf(kSun).RadiusY, 1);
}

// Each moon circles the spot its centre reached in the same step: the
// centres move between steps, so a moon placed about last step's spot would
// stand off its circle.
TEST_F(OrbitStepTest, EveryBodyCirclesItsCentreAsPlacedThisStep) {
  for (int scale : {2, 75, 1000}) {
    resetModel();
    model.OrbitScale = scale;
    for (int step = 0; step < 3; ++step) stepOrbits(model);
    for (int body = 1; body < kBodyCount; ++body) {
      SCOPED_TRACE(std::string(kCatalogue[body].name) + " at scale " +
                   std::to_string(scale));
      const BodyOrbit& orbit = model.orbitOf(body);
      const BodyOrbit& centre = model.orbitOf(kCatalogue[body].centre);
      EXPECT_NEAR(distance(orbit, centre), orbit.RadiusX, 1e-9 * orbit.RadiusX);
      if (body == kMoon) {
        EXPECT_GE(distance(orbit, centre), centre.Size / 3);
      } else if (kCatalogue[body].centre != kSun) {
        EXPECT_GE(distance(orbit, centre), orbit.Size + centre.Size / 3);
      }
    }
  }
}

TEST_F(OrbitStepTest, TheMoonCirclesTellusNotMars) {
  resetModel();
  stepOrbits(model);
  const BodyOrbit& moon = model.Orbits[4];
  EXPECT_NEAR(distance(moon, model.Orbits[2]), moon.RadiusX, 1e-6);
  EXPECT_GT(std::abs(distance(moon, model.Orbits[3]) - moon.RadiusX), 1000);
}

// --- the placements ---

// Scale 10, every Phase 0: each body stands straight on the +Y side of its
// centre, so every y below is the sum of the radii down from the Sun.
TEST_F(OrbitStepTest, PlacesEveryObjectInOrderThenHidesTheBigSun) {
  resetModel();
  engine.clearLog();
  model.OrbitScale = 10;
  for (BodyOrbit& orbit : model.Orbits) orbit.Phase = 0;
  stepOrbits(model);
  // Handles as the reset first asked for them: the camera 1, the bodies
  // 2..21 in fetch order, the ring 22, the cloud shells 23..25.
  EXPECT_TRUE(test::logMatches(engine.log(), test::lines(R"(
      STATE_object_set_location(12,1024,768,1000000)
      STATE_object_set_location(2,1024,1347,1000000)
      STATE_object_set_location(3,1024,1850,1000000)
      STATE_object_get_object_using_name("VenusCloud")
      STATE_object_set_location(24,1024,1850,1000000)
      STATE_object_set_location(4,1024,2264,1000000)
      STATE_object_get_object_using_name("TellusCloud")
      STATE_object_set_location(23,1024,2264,1000000)
      STATE_object_set_location(5,1024,3047,1000000)
      STATE_object_get_object_using_name("MarsCloud")
      STATE_object_set_location(25,1024,3047,1000000)
      STATE_object_set_location(6,1024,3751,1000000)
      STATE_object_set_location(7,1024,8551,1000000)
      STATE_object_set_location(8,1024,15038,1000000)
      STATE_object_get_object_using_name("Satring")
      STATE_object_set_location(22,1024,15038,999950)
      STATE_object_set_location(9,1024,29464,1000000)
      STATE_object_set_location(10,1024,45735,1000000)
      STATE_object_set_location(11,1024,59768,1000000)
      STATE_object_set_location(13,1024,25782,1000000)
      STATE_object_set_location(14,1024,25714,1000000)
      STATE_object_set_location(15,1024,26084,1000000)
      STATE_object_set_location(16,1024,26016,1000000)
      STATE_object_set_location(17,1024,29272,1000000)
      STATE_object_set_location(18,1024,29920,1000000)
      STATE_object_set_location(19,1024,29323,1000000)
      STATE_object_set_location(20,1024,52050,1000000)
      STATE_object_set_location(21,1024,60594,1000000)
      STATE_object_disable(12)
  )")));
}

// With no radii every body stands on the Sun's spot, so one coordinate
// reaches all 24 placements and each shows its own rounding.
TEST_F(OrbitStepTest, RoundsOrTruncatesEachCoordinateAsItsObjectNeeds) {
  enum Kind { kNear, kTrunc };
  struct Row {
    const char* object;
    Kind x, y;
    double z;
  };
  const Row rows[] = {
      {"bigsun", kNear, kNear, 1000000},
      {"mercury", kNear, kNear, 1000000},
      {"venus", kNear, kNear, 1000000},
      {"VenusCloud", kNear, kNear, 1000000},
      {"tellus", kNear, kNear, 1000000},
      {"TellusCloud", kNear, kNear, 1000000},
      {"mars", kNear, kNear, 1000000},
      {"MarsCloud", kNear, kNear, 1000000},
      {"moon", kNear, kNear, 1000000},
      {"jupiter", kNear, kNear, 1000000},
      {"saturn", kNear, kNear, 1000000},
      {"Satring", kNear, kNear, 999950},
      {"uranus", kNear, kNear, 1000000},
      {"neptune", kNear, kNear, 1000000},
      {"pluto", kNear, kNear, 1000000},
      {"iomoon", kNear, kNear, 1000000},
      {"europa", kNear, kNear, 1000000},
      {"ganymedes", kNear, kNear, 1000000},
      {"callisto", kNear, kNear, 1000000},
      {"rhea", kNear, kNear, 1000000},
      {"titan", kNear, kTrunc, 1000000},
      {"japetus", kTrunc, kTrunc, 1000000},
      {"triton", kTrunc, kTrunc, 1000000},
      {"charon", kTrunc, kTrunc, 1000000},
  };
  struct Coordinate {
    double value, nearest, truncated;
  };
  const Coordinate coordinates[] = {
      {12.7, 13, 12},    {12.5, 12, 12},    {13.5, 14, 13},
      {-12.7, -13, -12}, {-12.5, -12, -12},
  };
  for (const Coordinate& c : coordinates) {
    SCOPED_TRACE("coordinate " + test::formatReal(c.value));
    resetModel();
    model.OrbitScale = 0;
    for (BodyOrbit& orbit : model.Orbits) orbit.Size = 0;
    model.orbitOf(kSun).X = model.orbitOf(kSun).Y = c.value;
    stepOrbits(model);

    std::vector<std::string> expected;
    for (const Row& row : rows) {
      auto whole = [&](Kind kind) {
        return test::formatReal(kind == kNear ? c.nearest : c.truncated);
      };
      expected.push_back("STATE_object_set_location(" +
                         std::to_string(engine.handleOf(row.object)) + "," +
                         whole(row.x) + "," + whole(row.y) + "," +
                         test::formatReal(row.z) + ")");
    }
    EXPECT_TRUE(test::logMatches(engine.callsTo("STATE_object_set_location"),
                                 expected));
  }
}

TEST_F(OrbitStepTest, BodiesAtSpeedZeroStayOnTheirSpot) {
  resetModel();
  applyTrackSpeed(model, 0);
  stepOrbits(model);
  const std::vector<std::string> first = engine.log();
  engine.clearLog();
  stepOrbits(model);
  EXPECT_TRUE(test::logMatches(engine.log(), first));
  EXPECT_EQ(engine.callsTo("STATE_object_set_location").size(), 24u);
}

// --- a long run ---

// At the highest speed every angle passes many whole turns. Each body must
// still stand where its unbounded angle puts it (no jump when the angle is
// wrapped), on a circle, with a bounded Phase; the Sun and so the planets'
// common centre must not drift.
TEST_F(OrbitStepTest, ManyStepsKeepCirclesBoundedAnglesAndAStillSun) {
  constexpr int kSteps = 5000;
  constexpr double kTurn = 2 * std::numbers::pi;
  resetModel();
  applyTrackSpeed(model, 10000);
  const ModelState start = model;
  for (int step = 1; step <= kSteps; ++step) {
    stepOrbits(model);
    engine.clearLog();
    for (int body = 1; body < kBodyCount; ++body) {
      const BodyOrbit& orbit = model.orbitOf(body);
      ASSERT_LE(std::abs(orbit.Phase), kTurn)
          << kCatalogue[body].name << " after step " << step;
    }
  }
  const BodyOrbit& sun = model.orbitOf(kSun);
  EXPECT_EQ(sun.X, 1024);
  EXPECT_EQ(sun.Y, 768);
  for (int body = 1; body < kBodyCount; ++body) {
    SCOPED_TRACE(kCatalogue[body].name);
    const BodyOrbit& orbit = model.orbitOf(body);
    const BodyOrbit& centre = model.orbitOf(kCatalogue[body].centre);
    // The place comes from the angle before the last advance.
    const double angle = start.orbitOf(body).Phase +
                         (kSteps - 1) * 0.01 * start.orbitOf(body).Speed;
    EXPECT_EQ(orbit.RadiusX, orbit.RadiusY);
    EXPECT_NEAR(orbit.X - centre.X, std::sin(angle) * orbit.RadiusX,
                1e-6 * orbit.RadiusX);
    EXPECT_NEAR(orbit.Y - centre.Y, std::cos(angle) * orbit.RadiusY,
                1e-6 * orbit.RadiusY);
  }
}

}  // namespace
}  // namespace model_test
