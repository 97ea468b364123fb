// SPDX-License-Identifier: GPL-2.0-or-later
// What the view's tests share: an installed recording engine and a model
// whose object handles the recorder gave out, as the model reset fetches them:
// "mercury".."bigsun" are 1..11, "iomoon".."charon" 12..20.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "model/catalogue.h"
#include "tests/support/recording_backend.h"
#include "view/presentation.h"  // kLights

namespace viewtest {

constexpr double kPlaneZ = 1000000;

class EngineTest : public ::testing::Test {
 protected:
  EngineTest() {
    for (int body : kObjectFetchOrder) {
      model.objectOf(body) = recorder.handleOf(kCatalogue[body].objectName);
    }
    // Lights and companions in the order a presentation first asks for
    // them, so their handles read the same in every test: 21..29.
    for (const char* light : view::kLights) recorder.handleOf(light);
    for (const char* name : kCompanionObjects) recorder.handleOf(name);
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

// The start of every presentation with All Objects Visible "Off": the five
// lights switched off, then the 19 bodies, the ring and the clouds hidden.
inline std::vector<std::string> lightsOffAndSystemHidden() {
  return test::lines(R"(
    STATE_light_get_using_name("NewLight1")
    STATE_light_disable(21,1)
    STATE_light_get_using_name("NewLight2")
    STATE_light_disable(22,1)
    STATE_light_get_using_name("NewLight3")
    STATE_light_disable(23,1)
    STATE_light_get_using_name("NewLight4")
    STATE_light_disable(24,1)
    STATE_light_get_using_name("NewLight5")
    STATE_light_disable(25,1)
    STATE_object_disable(1)
    STATE_object_disable(2)
    STATE_object_disable(3)
    STATE_object_disable(4)
    STATE_object_disable(5)
    STATE_object_disable(6)
    STATE_object_disable(7)
    STATE_object_disable(8)
    STATE_object_disable(9)
    STATE_object_disable(10)
    STATE_object_disable(12)
    STATE_object_disable(13)
    STATE_object_disable(14)
    STATE_object_disable(15)
    STATE_object_disable(16)
    STATE_object_disable(17)
    STATE_object_disable(18)
    STATE_object_disable(19)
    STATE_object_disable(20)
    STATE_object_get_object_using_name("Satring")
    STATE_object_disable(26)
    STATE_object_get_object_using_name("TellusCloud")
    STATE_object_disable(27)
    STATE_object_get_object_using_name("MarsCloud")
    STATE_object_disable(28)
    STATE_object_get_object_using_name("VenusCloud")
    STATE_object_disable(29)
  )");
}

}  // namespace viewtest
