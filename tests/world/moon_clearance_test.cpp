// SPDX-License-Identifier: GPL-2.0-or-later
// Every moon clears its planet at every model scale: the model keeps each
// moon on a circle of its own size plus a third of its planet's size (the
// Moon: a third of Tellus's) beyond the scaled distance, and the spheres of
// the worlds must fit inside that, clouds included. The camera keeps its
// clearance from every body, so a moon must also lie beyond the planet's
// clearance by its own, or the camera could not come near it.
#include <gtest/gtest.h>

#include "engine/gl/motion.h"  // kClearance
#include "model/catalogue.h"
#include "model/model_reset.h"
#include "model/orbit_step.h"
#include "tests/world/world_test_support.h"

namespace {

using worldtest::Json;

// The model at a scale, its sizes as the reset gives them.
ModelState modelAtScale(double scale) {
  ModelState model;
  setModelWideValues(model, 1000, 20);
  fillOrbits(model, [](int lo, int) { return lo; });
  model.OrbitScale = int32_t(scale);
  return model;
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
  for (int body = 0; body < kBodyCount; ++body) {
    const int planet = kCatalogue[body].centre;
    if (planet == kNoCentre || planet == kSun) continue;
    const char* moon = kCatalogue[body].objectName;
    double planetReach = radiusOf(kCatalogue[planet].objectName);
    // Of the planets with moons only Tellus has a cloud layer.
    if (planet == kTellus) {
      planetReach = std::max(planetReach, radiusOf("TellusCloud"));
    }
    for (double scale : {2.0, 75.0, 1000.0}) {
      SCOPED_TRACE(std::string(moon) + " at model scale " +
                   std::to_string(int(scale)));
      const double radius = orbitRadius(modelAtScale(scale), body);
      EXPECT_GT(radius, planetReach + radiusOf(moon));
      EXPECT_GT(radius,
                engine::gl::kClearance *
                    (radiusOf(kCatalogue[planet].objectName) + radiusOf(moon)));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(BothWorlds, MoonClearanceTest,
                         ::testing::ValuesIn(worldtest::kWorlds));

}  // namespace
