// SPDX-License-Identifier: GPL-2.0-or-later
#include "world/catalogue.h"

#include <strings.h>  // strcasecmp

#include <stdexcept>

namespace world {

namespace {

// Where each package keeps its maps, below the maps root.
PackageMap stellarium(const char* file, const char* credit) {
  // The std::string comes first because two plain char pointers cannot be joined with +. The path
  // stays relative: "mars.png" becomes "stellarium/textures/mars.png".
  return {std::string("stellarium/textures/") + file, credit};
}
PackageMap marble(const char* file, const char* credit) {
  return {std::string("marble/data/maps/") + file, credit};
}
PackageMap xplanet(const char* file, const char* credit) {
  return {std::string("xplanet/images/") + file, credit};
}
// This takes no credit, unlike the other three helpers, because one text covers all the textures
// used from this package.
PackageMap openuniverse(const char* file) {
  return {std::string("openuniverse/textures/") + file,
          "OpenUniverse's textures, Copyright 2000-2001 Raúl Alonso (the "
          "package's copyright file names no other author); GPL-2+; "
          "from openuniverse-common"};
}

// The credits, as the packages' copyright files give them: who made the
// map, under which licence, and the package it came from. A map the
// copyright file names no licence for is under the package's own.
constexpr const char* kJplCredit =
    "David Seal's planet maps (maps.jpl.nasa.gov), courtesy NASA/JPL-Caltech; "
    "JPL's image use policy (any purpose, with credit) within the package's "
    "GPL-2+; from stellarium-data";
// Shared by Io, Europa and Callisto, so a change to this text reaches all three.
constexpr const char* kVanVlietCredit =
    "John van Vliet from PDS data, modified by the Stellarium team; "
    "CC BY-SA; from stellarium-data";
// Covers both Saturn's globe and the profile of its ring. The Venus map has a text of its own,
// because it was modified on the way.
constexpr const char* kJonssonCredit =
    "Björn Jónsson, publicly available planetary maps, credited by name; "
    "the package's GPL-2+; from stellarium-data";
constexpr const char* kCassiniRhCredit =
    "NASA (CICLOPS team) from Cassini data, coloured by the Stellarium team; "
    "public domain; from stellarium-data";
constexpr const char* kLunarCredit =
    "USGS Astrogeology Research Program and Celestia's Clementine lunar "
    "textures; public domain; from stellarium-data";
constexpr const char* kStellariumCredit =
    "the Stellarium team; GPL-2+; from stellarium-data";
// Shared by the day map of Tellus and its night map, which come from the same package.
constexpr const char* kVisibleEarthCredit =
    "NASA Visible Earth (visibleearth.nasa.gov); not copyrighted; "
    "from xplanet-images";
constexpr const char* kEarthObservatoryCredit =
    "NASA Earth Observatory (Reto Stöckli) from MODIS data; public domain; "
    "from stellarium-data";

// An opaque colour with equal channels. Keep `level` within 0 to 255: qRgb keeps only the low
// eight bits of each channel, so 256 would come out black.
constexpr QRgb grey(int level) { return qRgb(level, level, level); }

// Catalogue body `index` with the surface the worlds give it.
Body surfaced(int index, const char* bitmap, std::vector<PackageMap> maps,
              Look fallback, std::optional<std::array<double, 3>> atmosphere) {
  // This BodyInfo is the model's catalogue entry, not the info box's type of the same name in
  // view. Taking names, distances and sizes from it keeps the worlds in step with the model.
  const BodyInfo& info = kCatalogue[index];
  // The catalogue gives the centre as a body index, the world needs a node name. kNoCentre has to
  // be tested first, since it is no index to look up.
  const char* centre =
      info.centre == kNoCentre ? nullptr : kCatalogue[info.centre].objectName;
  // The values fill Body by position, in the order its fields are declared. Neighbours of the same
  // type, such as `bitmap` and `centre` or the two factors, would compile just as well if swapped.
  return {info.objectName, bitmap,          centre,   info.distanceFactor,
          info.sizeFactor, std::move(maps), fallback, atmosphere};
}

// The planets and the Sun first, then the moons, as the program fetches them.
std::vector<Body> makeBodies() {
  using T = Terrain;
  // Positions here are not body indices: the Sun stands eleventh and the Moon between Mars and
  // Jupiter, so entry 4 is the Moon while body 4 is Mars. Look bodies up by node name instead. The
  // last number of each Look runs from 11 to 30 without a repeat.
  return {
      surfaced(
          kMercury, "mercury",
          // OpenUniverse's larger Mercury predates the planet's mapping.
          {stellarium("mercury.png",
                      "NASA from MESSENGER data, modified and coloured by the "
                      "Stellarium team; the package's GPL-2+; "
                      "from stellarium-data")},
          {T::kCratered, grey(170), grey(80), 11}, std::nullopt),
      surfaced(kVenus, "venus",
               // OpenUniverse's Venus is larger but holds less detail.
               {stellarium("venus.png",
                           "Björn Jónsson, modified by the Stellarium team, "
                           "from Celestia; GPL-2+; from stellarium-data")},
               {T::kBanded, qRgb(235, 215, 160), qRgb(190, 150, 90), 12},
               std::array{1.0, 0.9, 0.7}),
      surfaced(kTellus, "tellus",
               // Marble's larger Blue Marble has a black band north of
               // Antarctica.
               {xplanet("earth.jpg", kVisibleEarthCredit),
                stellarium("earth_cmap.png", kEarthObservatoryCredit)},
               {T::kTerran, qRgb(70, 110, 50), qRgb(10, 25, 70), 13},
               std::array{0.45, 0.65, 1.0}),
      surfaced(kMars, "mars",
               {openuniverse("mars.jpg"), stellarium("mars.png", kJplCredit)},
               {T::kMartian, qRgb(200, 110, 60), qRgb(110, 55, 35), 14},
               std::array{0.95, 0.6, 0.45}),
      surfaced(
          kMoon, "moon",
          {stellarium("moon_4k.jpg", kLunarCredit),
           marble("moon/clementine/clementine.jpg",
                  "Clementine mission, NASA/SDIO, courtesy USGS Astrogeology "
                  "Research Program; public domain; from marble-qt-data"),
           stellarium("moon.png", kLunarCredit)},
          {T::kCratered, grey(175), grey(90), 15}, std::nullopt),
      surfaced(
          kJupiter, "jupiter",
          {openuniverse("jupiter.jpg"),
           stellarium("jupiter.png",
                      "James Hastings-Trew from Cassini data, free to use as "
                      "source material; the package's GPL-2+; "
                      "from stellarium-data")},
          {T::kBanded, qRgb(230, 215, 190), qRgb(170, 110, 70), 16},
          std::nullopt),
      surfaced(kSaturn, "saturn", {stellarium("saturn.png", kJonssonCredit)},
               {T::kBanded, qRgb(235, 220, 175), qRgb(190, 160, 110), 17},
               std::nullopt),
      surfaced(kUranus, "uranus", {stellarium("uranus.png", kJplCredit)},
               {T::kBanded, qRgb(175, 220, 225), qRgb(140, 195, 205), 18},
               std::nullopt),
      surfaced(kNeptune, "neptune", {stellarium("neptune.png", kJplCredit)},
               {T::kBanded, qRgb(90, 130, 220), qRgb(45, 75, 170), 19},
               std::nullopt),
      surfaced(kPluto, "pluto", {stellarium("pluto.png", kJplCredit)},
               {T::kCratered, qRgb(215, 190, 160), qRgb(110, 80, 60), 20},
               std::nullopt),
      surfaced(kSun, "sun", {stellarium("sun.png", kStellariumCredit)},
               {T::kSolar, qRgb(255, 240, 170), qRgb(250, 160, 40), 21},
               std::nullopt),
      surfaced(kIo, "io",
               {openuniverse("io.jpg"), stellarium("io.png", kVanVlietCredit)},
               {T::kVolcanic, qRgb(235, 220, 120), qRgb(180, 130, 60), 22},
               std::nullopt),
      surfaced(kEuropa, "europa",
               {openuniverse("europa.jpg"),
                stellarium("europa.png", kVanVlietCredit)},
               {T::kIcy, qRgb(225, 215, 195), qRgb(140, 100, 70), 23},
               std::nullopt),
      surfaced(
          kGanymedes, "ganymedes",
          // OpenUniverse's Ganymede has black gaps towards the south pole.
          {stellarium("ganymede.png",
                      "USGS, modified by the Stellarium team; public domain; "
                      "from stellarium-data")},
          {T::kCratered, qRgb(180, 170, 155), qRgb(95, 85, 75), 24},
          std::nullopt),
      surfaced(kCallisto, "callisto",
               {openuniverse("callisto.jpg"),
                stellarium("callisto.png", kVanVlietCredit)},
               {T::kCratered, qRgb(150, 140, 120), qRgb(60, 55, 45), 25},
               std::nullopt),
      surfaced(kRhea, "rhea", {stellarium("rhea.png", kCassiniRhCredit)},
               {T::kCratered, grey(200), grey(130), 26}, std::nullopt),
      surfaced(kTitan, "titan", {stellarium("titan.png", kJplCredit)},
               {T::kBanded, qRgb(215, 160, 80), qRgb(180, 120, 55), 27},
               std::array{0.9, 0.65, 0.3}),
      surfaced(kJapetus, "japetus",
               {stellarium(
                   "iapetus.png",
                   "Fridger Schrempp, from Celestia (shatters.net/celestia); "
                   "GPL-2+; from stellarium-data")},
               {T::kCratered, grey(205), grey(45), 28}, std::nullopt),
      surfaced(kTriton, "triton",
               {stellarium("triton.png",
                           "David Seal's maps, modified by Chris Laurel and "
                           "Grant Hutchison, from Celestia; GPL-2+; "
                           "from stellarium-data")},
               {T::kIcy, qRgb(220, 205, 195), qRgb(150, 120, 110), 29},
               std::nullopt),
      surfaced(kCharon, "charon", {stellarium("charon.png", kJplCredit)},
               {T::kCratered, grey(165), grey(95), 30}, std::nullopt),
  };
}

}  // namespace

const std::vector<Body>& bodies() {
  // Built on the first call and kept until the program ends, so references to its entries stay
  // valid. Initialisation on first use also lets other files' static initialisers call this.
  static const std::vector<Body> all = makeBodies();
  return all;
}

// The match is exact, capitals included, unlike the one in axialTiltOf. An unknown name throws, so
// callers never have to check for a missing body.
const Body& body(const std::string& node) {
  for (const Body& candidate : bodies()) {
    if (node == candidate.node) return candidate;
  }
  throw std::invalid_argument("no body named " + node);
}

double radiusOf(const Body& body) {
  // The radius grows in proportion to the size factor: a factor of 2 gives 0.2 times
  // kBodySizeScale.
  return kRadiusPerSize * body.sizeFactor * kBodySizeScale;
}

double axialTiltOf(const std::string& node) {
  for (const Tilt& tilt : kTilts) {
    // strcasecmp returns 0 for equal names and ignores case, so the spelling in kTilts may differ
    // from the node's in its capitals.
    if (strcasecmp(tilt.objectName, node.c_str()) == 0) {
      // kTilts holds the complement of the tilt: an entry of 67 degrees means a tilt of 23, and
      // one above 90 gives a negative tilt.
      return 90 - tilt.degrees;
    }
  }
  // A misspelt name ends up here too and looks just like an upright body, as nothing is thrown.
  return 0;
}

// This list and the three after it are built at program start, not on first use as bodies() is, so
// static initialisers in other files cannot count on them. The extern declarations in the header
// give these constants external linkage; without them they would be private to this file.
const std::vector<PackageMap> kTellusNightMaps{
    xplanet("night.jpg", kVisibleEarthCredit)};
// Clouds over an even blue: what departs from the blue is cloud.
const std::vector<PackageMap> kTellusCloudMaps{openuniverse("earthcld.jpg")};
// The profile starts further in than the drawn ring: kRingInner lies (91975 - 74510) / (140390 -
// 74510), about 0.27, of the way along it, while both end at the same radius.
const std::vector<PackageMap> kSaturnRingMaps{
    stellarium("saturn_rings_radial.png", kJonssonCredit)};
// A list even with a single source, so it has the same form as the maps of a body and can take
// further choices behind the first.
const std::vector<PackageMap> kMilkyWayMaps{stellarium(
    "milkyway.png",
    "Axel Mellinger, University of Potsdam; modify and redistribute with "
    "credit, within the package's GPL-2+; from stellarium-data")};

}  // namespace world
