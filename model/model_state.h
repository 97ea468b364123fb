// SPDX-License-Identifier: GPL-2.0-or-later
// The solar-system model: where every body stands and the values that the
// preference controls steer. Plain data that the main window owns; all zero
// until the model reset fills it.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

// Bodies are numbered 0..19: 0 Sun, 1 Mercury, 2 Venus, 3 Tellus, 4 Mars,
// 5 Moon, 6 Jupiter, 7 Saturn, 8 Uranus, 9 Neptune, 10 Pluto, 11 Io,
// 12 Europa, 13 Ganymedes, 14 Callisto, 15 Rhea, 16 Titan, 17 Japetus,
// 18 Triton, 19 Charon.
constexpr int kBodyCount = 20;
constexpr int kSun = 0;

// The orbital state of one body.
struct BodyOrbit {
  double X = 0;  // place in the orbital plane
  double Y = 0;
  double RadiusX = 0;  // multiplies sin(Phase)
  double RadiusY = 0;  // multiplies cos(Phase)
  double Phase = 0;    // orbit angle, radians
  double Speed = 0;    // Phase grows by 0.01 * Speed per orbit step
  double Size = 0;     // the body's size in model units
};

struct ModelState {
  // Orbits[b - 1] holds body b for b = 1..19; Orbits[19] holds the Sun, so
  // loops in storage order visit the Sun last.
  std::array<BodyOrbit, kBodyCount> Orbits{};
  int32_t BodyMax = 0;        // highest body index
  int32_t OrbitScale = 0;     // multiplies every orbital distance
  double OrbitSpeedBase = 0;  // common factor of all speeds
  double SpinSpeed = 0;       // spin rate handed to the engine
  double BodySizeScale = 0;   // model units per Tellus size
  double OrbitPlaneZ = 0;     // height of the orbital plane
  // Engine objects: PlanetObjects[k] is body k + 1 for k = 0..9 and [10] the
  // Sun; MoonObjects[k] is body k + 11.
  std::array<int32_t, 11> PlanetObjects{};
  std::array<int32_t, 9> MoonObjects{};

  // The entry of body b in Orbits.
  BodyOrbit& orbitOf(int body) { return Orbits[body == kSun ? 19 : body - 1]; }
  const BodyOrbit& orbitOf(int body) const {
    return Orbits[body == kSun ? 19 : body - 1];
  }

  // The last entry of Orbits that the model's loops visit.
  int lastEntry() const { return std::min<int>(BodyMax, kBodyCount - 1); }

  // The engine object of body b in PlanetObjects or MoonObjects.
  int32_t& objectOf(int body) {
    if (body == kSun) return PlanetObjects[10];
    return body <= 10 ? PlanetObjects[body - 1] : MoonObjects[body - 11];
  }
  int32_t objectOf(int body) const {
    return const_cast<ModelState*>(this)->objectOf(body);
  }
};

// The body whose state Orbits[entry] holds.
constexpr int bodyInEntry(int entry) {
  return entry == kBodyCount - 1 ? kSun : entry + 1;
}
