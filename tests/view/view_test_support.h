// What the view's tests share: an installed recording engine and a model
// whose object handles the recorder gave out, as the model reset fetches them:
// "mercury".."bigsun" are 1..11, "iomoon".."charon" 12..20.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

#include "model/model_state.h"
#include "tests/support/recording_backend.h"

namespace viewtest {

constexpr double kPlaneZ = 1000000;

constexpr std::array<const char*, 11> kPlanetNames = {
    "mercury", "venus",  "tellus",  "mars",  "moon",  "jupiter",
    "saturn",  "uranus", "neptune", "pluto", "bigsun"};
constexpr std::array<const char*, 9> kMoonNames = {
    "iomoon", "europa",  "ganymedes", "callisto", "rhea",
    "titan",  "japetus", "triton",    "charon"};

class EngineTest : public ::testing::Test {
 protected:
  EngineTest() {
    for (size_t k = 0; k < kPlanetNames.size(); ++k) {
      model.PlanetObjects[k] = recorder.handleOf(kPlanetNames[k]);
    }
    for (size_t k = 0; k < kMoonNames.size(); ++k) {
      model.MoonObjects[k] = recorder.handleOf(kMoonNames[k]);
    }
    // Lights and companions in the order a presentation first asks for
    // them, so their handles read the same in every test: 21..29.
    for (const char* name :
         {"NewLight1", "NewLight2", "NewLight3", "NewLight4", "NewLight5",
          "Satring", "TellusCloud", "MarsCloud", "VenusCloud"}) {
      recorder.handleOf(name);
    }
    model.OrbitPlaneZ = kPlaneZ;
    model.BodyMax = 19;
  }

  // The handle of `name` as log text.
  std::string h(std::string_view name) {
    return std::to_string(recorder.handleOf(name));
  }

  test::RecordingBackend recorder;
  test::ScopedBackend installed{recorder};
  ModelState model;
};

}  // namespace viewtest
