// What the worlds hold: the twenty bodies under the names the program looks
// them up by, their sizes, where their maps come from, and the look of the
// procedural map that stands in when a package map is missing.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "world/map_sources.h"
#include "world/procedural_maps.h"

namespace world {

// Model units per Tellus size; a body's model size is its size factor times
// this, and its sphere's radius a tenth of that. The model keeps every moon
// at least its own size plus a third of its planet's away, so at any model
// scale the moon clears its planet, and the camera, which keeps two and a
// half radii from a body's centre, can come as near a moon as to a planet:
// the planet's keep-clear (a quarter of its size) ends short of the moon's.
inline constexpr double kBodySizeScale = 4450;
inline constexpr double kRadiusPerSize = 0.1;
// Where the Sun stands, and the height of the plane the bodies move in.
inline constexpr std::array<double, 3> kSunPlace{1024, 768, 1000000};
// The model scale the worlds are laid out at before the program moves them.
inline constexpr double kLayoutScale = 75;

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

// The package maps of the companions and the sky, best first.
extern const std::vector<PackageMap> kTellusNightMaps;
extern const std::vector<PackageMap> kTellusCloudedMaps;  // clouds over land
extern const std::vector<PackageMap> kTellusClearMaps;    // the same, clear
extern const std::vector<PackageMap> kSaturnRingMaps;     // a radial profile
extern const std::vector<PackageMap> kMilkyWayMaps;

// The radii of the ring, as parts of Saturn's radius: from the inner edge
// of the bright B ring to the outer edge of the faint F ring.
inline constexpr double kRingInner = 91975.0 / 60268;
inline constexpr double kRingOuter = 140390.0 / 60268;
// The span of the package's radial profile, in the same measure.
inline constexpr double kRingProfileInner = 74510.0 / 60268;
inline constexpr double kRingProfileOuter = 140390.0 / 60268;

}  // namespace world
