// SPDX-License-Identifier: GPL-2.0-or-later
// What the worlds hold: the twenty bodies of the program's catalogue
// (model/catalogue.h) under the names the program looks them up by, where
// their maps come from, and the look of the procedural map that stands in
// when a package map is missing.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "model/catalogue.h"
#include "world/map_sources.h"
#include "world/procedural_maps.h"

namespace world {

// A body's sphere has a tenth of its model size (size factor times
// kBodySizeScale) as its radius. The model keeps every moon at least its own
// size plus a third of its planet's away, so at any model scale the moon
// clears its planet, and the camera, which keeps two and a half radii from a
// body's centre, can come as near a moon as to a planet: the planet's
// keep-clear (a quarter of its size) ends short of the moon's.
inline constexpr double kRadiusPerSize = 0.1;
// Where the Sun stands: the worlds are laid out at the model's start.
inline constexpr std::array<double, 3> kSunPlace{kSunX, kSunY, kOrbitPlaneZ};

// A body of the catalogue as the worlds hold it.
struct Body {
  const char* node;    // the object's name in the world
  const char* bitmap;  // the base name of its map in Bitmaps/
  const char* centre;  // the node it circles, nullptr for the Sun
  double distanceFactor;
  double sizeFactor;
  std::vector<PackageMap> maps;  // best first
  Look fallback;
  // The colour of its atmosphere's rim glow, for the bodies that have one.
  std::optional<std::array<double, 3>> atmosphere;
};

// The twenty bodies, planets and the Sun first, in the program's order.
const std::vector<Body>& bodies();
const Body& body(const std::string& node);

double radiusOf(const Body& body);

// The axial tilt the program gives a body (kTilts), in degrees: it stands
// the body up with it at its reset; 0 for one it does not turn.
double axialTiltOf(const std::string& node);

// The package maps of the companions and the sky, best first.
extern const std::vector<PackageMap> kTellusNightMaps;
extern const std::vector<PackageMap> kTellusCloudMaps;  // over an even blue
extern const std::vector<PackageMap> kSaturnRingMaps;   // a radial profile
extern const std::vector<PackageMap> kMilkyWayMaps;

// Saturn's axial tilt to its orbit, which its ring shares: the world tilts
// both about x before the program stands Saturn up about its own y axis.
inline constexpr double kSaturnTiltDegrees = 26.73;

// The radii of the ring, as parts of Saturn's radius: from the inner edge
// of the bright B ring to the outer edge of the faint F ring.
inline constexpr double kRingInner = 91975.0 / 60268;
inline constexpr double kRingOuter = 140390.0 / 60268;
// The span of the package's radial profile, in the same measure.
inline constexpr double kRingProfileInner = 74510.0 / 60268;
inline constexpr double kRingProfileOuter = 140390.0 / 60268;

}  // namespace world
