// SPDX-License-Identifier: GPL-2.0-or-later
// The fixed facts of the twenty bodies and of the objects that go with them:
// what each body circles, how far out and how fast, how big, what the window
// calls its picture, and how the reset turns and spins the world's objects.
// The model, the presentation, the layout and the world generator all read
// them here.
#pragma once

#include <array>

#include "model/model_state.h"

// Body indices by name, for the places that single a body out.
enum BodyIndex : int {
  kMercury = 1,
  kVenus,
  kTellus,
  kMars,
  kMoon,
  kJupiter,
  kSaturn,
  kUranus,
  kNeptune,
  kPluto,
  kIo,
  kEuropa,
  kGanymedes,
  kCallisto,
  kRhea,
  kTitan,
  kJapetus,
  kTriton,
  kCharon,
};

constexpr int kNoCentre = -1;

// Model units per Tellus size: a body's Size is its size factor times this.
inline constexpr double kBodySizeScale = 4450;
// The model scale of the start, which the worlds are laid out at.
inline constexpr int kStartOrbitScale = 75;
// Where the Sun stands in the orbital plane, and that plane's height.
inline constexpr double kSunX = 1024;
inline constexpr double kSunY = 768;
inline constexpr double kOrbitPlaneZ = 1000000;

// The two speed tables: the reset's, and the one the orbit speed control
// uses. They differ for the moons only.
enum class SpeedTable { Reset, Control };

struct BodyInfo {
  const char* name;           // as the user reads it
  const char* objectName;     // the world object, as the handle fetch names it
  int centre;                 // the body it circles
  double distanceFactor;      // times OrbitScale: the orbit radius
  double resetSpeedFactor;    // times OrbitSpeedBase: Speed after the reset
  double controlSpeedFactor;  // times OrbitSpeedBase: Speed from the control
  double sizeFactor;          // times BodySizeScale: Size (Tellus is 1)
  // The moon's own size widens its orbit, so it never touches its planet.
  // The Moon alone keeps only a third of Tellus's size as its margin.
  bool ownSizeInRadius;
};

// Planets' distance factors are their distances from the Sun in millions of
// kilometres. Every planet comes before its moons, so a step can place each
// moon about where its planet stands in the same step.
inline constexpr std::array<BodyInfo, kBodyCount> kCatalogue = {{
    {"Sun", "bigsun", kNoCentre, 0, 0, 0, 109.16, false},
    {"Mercury", "mercury", kSun, 57.9, 4.14, 4.14, 0.38, false},
    {"Venus", "venus", kSun, 108.2, 1.61, 1.61, 0.949, false},
    {"Tellus", "tellus", kSun, 149.6, 0.99, 0.99, 1, false},
    {"Mars", "mars", kSun, 227.9, 0.52, 0.52, 0.532, false},
    {"Moon", "moon", kTellus, 0.384, 13.51, 13.33, 0.27, false},
    {"Jupiter", "jupiter", kSun, 778.3, 0.08, 0.08, 11.194, false},
    {"Saturn", "saturn", kSun, 1427, 0.03, 0.03, 9.407, false},
    {"Uranus", "uranus", kSun, 2869.6, 0.01, 0.01, 4.06, false},
    {"Neptune", "neptune", kSun, 4496.7, 0.005, 0.005, 3.88, false},
    {"Pluto", "pluto", kSun, 5900, 0.003, 0.003, 0.18, false},
    {"Io", "iomoon", kJupiter, 0.4, 2, 4, 0.14, true},
    {"Europa", "europa", kJupiter, 0.7, 1.5, 3, 0.124, true},
    {"Ganymedes", "ganymedes", kJupiter, 1.2, 1, 2, 0.206, true},
    {"Callisto", "callisto", kJupiter, 2, 0.5, 1, 0.189, true},
    {"Rhea", "rhea", kSaturn, 1.34, 1.5, 3, 0.05997, true},
    {"Titan", "titan", kSaturn, 2.948, 1, 2, 0.202, true},
    {"Japetus", "japetus", kSaturn, 8.04, 0.5, 1, 0.0564, true},
    {"Triton", "triton", kNeptune, 0.354, -1, -2, 0.125, true},
    {"Charon", "charon", kPluto, 0.354, 1, 2, 0.125, true},
}};

// The info box's picture of each body: its control, as the layout names it,
// and its file among the window's pictures.
struct BodyPicture {
  const char* control;
  const char* file;
};

inline constexpr std::array<BodyPicture, kBodyCount> kBodyPictures = {{
    {"sun", "sun.gif"},           {"mercury", "mercury.png"},
    {"Venus", "venus.png"},       {"tellus", "tellus.png"},
    {"Mars", "mars.png"},         {"Moon", "moon.png"},
    {"Jupiter", "jupiter.png"},   {"Saturn", "saturn.png"},
    {"Uranus", "uranus.png"},     {"Neptune", "neptune.png"},
    {"Pluto", "pluto.png"},       {"io", "io.png"},
    {"europa", "europa.png"},     {"ganymedes", "ganymedes.png"},
    {"callisto", "callisto.png"}, {"rhea", "rhea.png"},
    {"titan", "titan.png"},       {"japetus", "japetus.png"},
    {"triton", "triton.png"},     {"charon", "charon.png"},
}};

// The objects that go with the bodies: Saturn's ring and the three cloud
// layers, shown or hidden with the bodies.
inline constexpr std::array<const char*, 4> kCompanionObjects = {
    "Satring", "TellusCloud", "MarsCloud", "VenusCloud"};

constexpr double speedFactorOf(int body, SpeedTable table) {
  const BodyInfo& info = kCatalogue[body];
  return table == SpeedTable::Reset ? info.resetSpeedFactor
                                    : info.controlSpeedFactor;
}

// The order in which the reset fetches the bodies' handles: PlanetObjects
// first ("mercury" .. "pluto", then "bigsun"), then MoonObjects.
inline constexpr std::array<int, kBodyCount> kObjectFetchOrder = {
    kMercury,  kVenus,   kTellus, kMars,    kMoon,   kJupiter, kSaturn,
    kUranus,   kNeptune, kPluto,  kSun,     kIo,     kEuropa,  kGanymedes,
    kCallisto, kRhea,    kTitan,  kJapetus, kTriton, kCharon};

// The reset's turn of each object about its y axis: 90 degrees less the
// body's axial tilt stands the body upright with its tilt; the ring lies in
// the orbital plane unturned. Names are looked up as written here.
struct Tilt {
  const char* objectName;
  double degrees;
};

inline constexpr std::array<Tilt, 20> kTilts = {{
    {"Satring", 0},   {"Mercury", 90}, {"Venus", 90},     {"tellus", 67},
    {"Mars", 66},     {"Jupiter", 87}, {"Saturn", 90},    {"Moon", 90},
    {"neptune", 90},  {"Uranus", -8},  {"Pluto", 90},     {"rhea", 90},
    {"callisto", 90}, {"iomoon", 90},  {"ganymedes", 90}, {"europa", 90},
    {"triton", 90},   {"charon", 90},  {"titan", 90},     {"japetus", 90},
}};

// How an object spins: cloud shells wobble slightly about x and y and turn
// about z, the ring turns about z, a body turns about its polar axis (-x).
enum class SpinKind { Cloud, Ring, Body };

struct Spin {
  const char* objectName;
  SpinKind kind;
};

// The order of the spin calls, shared by the reset and the rotation control.
// The big Sun object neither tilts nor spins.
inline constexpr std::array<Spin, 23> kSpins = {{
    {"TellusCloud", SpinKind::Cloud}, {"VenusCloud", SpinKind::Cloud},
    {"MarsCloud", SpinKind::Cloud},   {"Satring", SpinKind::Ring},
    {"Mercury", SpinKind::Body},      {"Venus", SpinKind::Body},
    {"tellus", SpinKind::Body},       {"Mars", SpinKind::Body},
    {"Jupiter", SpinKind::Body},      {"Saturn", SpinKind::Body},
    {"neptune", SpinKind::Body},      {"Pluto", SpinKind::Body},
    {"Uranus", SpinKind::Body},       {"moon", SpinKind::Body},
    {"iomoon", SpinKind::Body},       {"europa", SpinKind::Body},
    {"ganymedes", SpinKind::Body},    {"callisto", SpinKind::Body},
    {"rhea", SpinKind::Body},         {"titan", SpinKind::Body},
    {"japetus", SpinKind::Body},      {"triton", SpinKind::Body},
    {"charon", SpinKind::Body},
}};

// Every moon must follow its centre in storage order (see kCatalogue).
constexpr bool centresComeFirst() {
  for (int body = 1; body < kBodyCount; ++body) {
    const int centre = kCatalogue[body].centre;
    if (centre != kSun && centre >= body) return false;
  }
  return true;
}
static_assert(centresComeFirst());
