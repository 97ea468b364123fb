// Every moon clears its planet at every model scale: the model keeps each
// moon on a circle of its own size plus a third of its planet's size (the
// Moon: a third of Tellus's) beyond the scaled distance, and the spheres of
// the worlds must fit inside that, clouds included. The camera keeps its
// clearance from every body, so a moon must also lie beyond the planet's
// clearance by its own, or the camera could not come near it.
#include <gtest/gtest.h>

#include "engine/gl/motion.h"  // kClearance
#include "tests/world/world_test_support.h"

namespace {

using worldtest::Json;

constexpr double kSizePerFactor = 4450;  // model units per Tellus size

struct Moon {
  const char* name;
  const char* planet;
  const char* planetShell;  // the planet's cloud layer, if it has one
  double distanceFactor;
  double sizeFactor;
  double planetSizeFactor;
  bool ownSizeCounts;  // the Moon's circle leaves its own size out
};

// The model's catalogue of the ten moons.
constexpr Moon kMoons[] = {
    {"moon", "tellus", "TellusCloud", 0.384, 0.27, 1, false},
    {"iomoon", "jupiter", nullptr, 0.4, 0.14, 11.194, true},
    {"europa", "jupiter", nullptr, 0.7, 0.124, 11.194, true},
    {"ganymedes", "jupiter", nullptr, 1.2, 0.206, 11.194, true},
    {"callisto", "jupiter", nullptr, 2, 0.189, 11.194, true},
    {"rhea", "saturn", nullptr, 1.34, 0.05997, 9.407, true},
    {"titan", "saturn", nullptr, 2.948, 0.202, 9.407, true},
    {"japetus", "saturn", nullptr, 8.04, 0.0564, 9.407, true},
    {"triton", "neptune", nullptr, 0.354, 0.125, 3.88, true},
    {"charon", "pluto", nullptr, 0.354, 0.125, 0.18, true},
};

double orbitRadius(const Moon& moon, double modelScale) {
  return modelScale * moon.distanceFactor +
         (moon.ownSizeCounts ? moon.sizeFactor * kSizePerFactor : 0) +
         moon.planetSizeFactor * kSizePerFactor / 3;
}

class MoonClearanceTest : public ::testing::TestWithParam<const char*> {};

TEST_P(MoonClearanceTest, EveryMoonClearsItsPlanetAtModelScales2_75And1000) {
  const Json world =
      worldtest::readWorld(worldtest::kRuntimeFolder / GetParam());
  auto radiusOf = [&world](const char* name) {
    const Json* node = worldtest::nodeNamed(world, name);
    if (!node) throw std::runtime_error(std::string("no node ") + name);
    return worldtest::meshRadius(world, *node);
  };
  for (const Moon& moon : kMoons) {
    double planetReach = radiusOf(moon.planet);
    if (moon.planetShell) {
      planetReach = std::max(planetReach, radiusOf(moon.planetShell));
    }
    for (double scale : {2.0, 75.0, 1000.0}) {
      SCOPED_TRACE(std::string(moon.name) + " at model scale " +
                   std::to_string(int(scale)));
      EXPECT_GT(orbitRadius(moon, scale), planetReach + radiusOf(moon.name));
      EXPECT_GT(orbitRadius(moon, scale),
                engine::gl::kClearance *
                    (radiusOf(moon.planet) + radiusOf(moon.name)));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(BothWorlds, MoonClearanceTest,
                         ::testing::ValuesIn(worldtest::kWorlds));

}  // namespace
