// SPDX-License-Identifier: GPL-2.0-or-later
#include "model/orbit_step.h"

#include <cmath>
#include <numbers>

#include "engine/state3d.h"
#include "model/catalogue.h"

namespace {

// How a coordinate becomes the whole number the engine is given.
enum class Rounding {
  Nearest,    // halves to the even neighbour (the default rounding mode)
  Truncated,  // towards zero
};

double wholeNumber(double value, Rounding rounding) {
  return rounding == Rounding::Nearest ? std::nearbyint(value)
                                       : std::trunc(value);
}

// One body's placement, with the companion object that sits on the same
// spot, `companionDrop` below it.
struct Placement {
  int body;
  Rounding x;
  Rounding y;
  const char* companion = nullptr;
  double companionDrop = 0;
};

constexpr Rounding kNear = Rounding::Nearest;
constexpr Rounding kTrunc = Rounding::Truncated;

constexpr std::array<Placement, 20> kPlacements = {{
    {kSun, kNear, kNear},
    {kMercury, kNear, kNear},
    {kVenus, kNear, kNear, "VenusCloud"},
    {kTellus, kNear, kNear, "TellusCloud"},
    {kMars, kNear, kNear, "MarsCloud"},
    {kMoon, kNear, kNear},
    {kJupiter, kNear, kNear},
    {kSaturn, kNear, kNear, "Satring", 50},
    {kUranus, kNear, kNear},
    {kNeptune, kNear, kNear},
    {kPluto, kNear, kNear},
    {kIo, kNear, kNear},
    {kEuropa, kNear, kNear},
    {kGanymedes, kNear, kNear},
    {kCallisto, kNear, kNear},
    {kRhea, kNear, kNear},
    {kTitan, kNear, kTrunc},
    {kJapetus, kTrunc, kTrunc},
    {kTriton, kTrunc, kTrunc},
    {kCharon, kTrunc, kTrunc},
}};

void setRadii(ModelState& model) {
  for (int body = 1; body < kBodyCount; ++body) {
    BodyOrbit& orbit = model.orbitOf(body);
    orbit.RadiusX = orbit.RadiusY = orbitRadius(model, body);
  }
}

// Wrapping by whole turns leaves sin and cos, and so the body's place, as
// they were.
double boundedPhase(double phase) {
  constexpr double kTurn = 2 * std::numbers::pi;
  return std::abs(phase) > kTurn ? std::fmod(phase, kTurn) : phase;
}

void moveBodies(ModelState& model) {
  for (int entry = 0; entry <= model.lastEntry(); ++entry) {
    const int body = bodyInEntry(entry);
    if (body == kSun) continue;
    BodyOrbit& orbit = model.Orbits[entry];
    const BodyOrbit& centre = model.orbitOf(kCatalogue[body].centre);
    orbit.X = std::sin(orbit.Phase) * orbit.RadiusX + centre.X;
    orbit.Y = std::cos(orbit.Phase) * orbit.RadiusY + centre.Y;
    orbit.Phase = boundedPhase(orbit.Phase + 0.01 * orbit.Speed);
  }
}

void placeObjects(const ModelState& model) {
  const double z = model.OrbitPlaneZ;
  for (const Placement& placement : kPlacements) {
    const BodyOrbit& orbit = model.orbitOf(placement.body);
    const double x = wholeNumber(orbit.X, placement.x);
    const double y = wholeNumber(orbit.Y, placement.y);
    STATE_object_set_location(model.objectOf(placement.body), x, y, z);
    if (placement.companion != nullptr) {
      const int32_t companion =
          STATE_object_get_object_using_name(placement.companion);
      STATE_object_set_location(companion, x, y, z - placement.companionDrop);
    }
  }
}

}  // namespace

double orbitRadius(const ModelState& model, int body) {
  const BodyInfo& info = kCatalogue[body];
  double radius = model.OrbitScale * info.distanceFactor;
  if (info.centre != kSun) {
    radius += model.orbitOf(info.centre).Size / 3;
    if (info.ownSizeInRadius) radius += model.orbitOf(body).Size;
  }
  return radius;
}

void stepOrbits(ModelState& model) {
  setRadii(model);
  moveBodies(model);
  placeObjects(model);
  // Placed like the rest but kept hidden: at full size it would fill the
  // view.
  STATE_object_disable(model.objectOf(kSun));
}
