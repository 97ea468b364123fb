// SPDX-License-Identifier: GPL-2.0-or-later
// Every object, light and camera that the program looks up by name in the
// world: the engine refuses a world that lacks one, so a broken world fails
// at its load instead of showing a black or incomplete view.
#pragma once

#include <algorithm>
#include <array>

#include "model/catalogue.h"
#include "view/presentation.h"

namespace app {

// The bodies' objects of the catalogue and their companions.
inline constexpr auto kWorldObjects = [] {
  std::array<const char*, kBodyCount + kCompanionObjects.size()> names{};
  for (int body = 0; body < kBodyCount; ++body) {
    names[body] = kCatalogue[body].objectName;
  }
  std::copy(kCompanionObjects.begin(), kCompanionObjects.end(),
            names.begin() + kBodyCount);
  return names;
}();
inline constexpr auto kWorldLights = view::kLights;
inline constexpr std::array<const char*, 1> kWorldCameras = {"camera"};

}  // namespace app
