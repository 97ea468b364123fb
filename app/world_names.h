// Every object, light and camera that the program looks up by name in the
// world: the engine refuses a world that lacks one, so a broken world fails
// at its load instead of showing a black or incomplete view.
#pragma once

#include <array>

namespace app {

inline constexpr std::array<const char*, 24> kWorldObjects = {
    "bigsun",  "mercury",     "venus",      "tellus",    "mars",
    "moon",    "jupiter",     "saturn",     "uranus",    "neptune",
    "pluto",   "iomoon",      "europa",     "ganymedes", "callisto",
    "rhea",    "titan",       "japetus",    "triton",    "charon",
    "Satring", "TellusCloud", "VenusCloud", "MarsCloud"};
inline constexpr std::array<const char*, 5> kWorldLights = {
    "NewLight1", "NewLight2", "NewLight3", "NewLight4", "NewLight5"};
inline constexpr std::array<const char*, 1> kWorldCameras = {"camera"};

}  // namespace app
