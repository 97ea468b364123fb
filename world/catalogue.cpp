#include "world/catalogue.h"

#include <stdexcept>

namespace world {

namespace {

// Where each package keeps its maps, below the maps root.
PackageMap stellarium(const char* file, const char* credit) {
  return {std::string("stellarium/textures/") + file, credit};
}
PackageMap marble(const char* file, const char* credit) {
  return {std::string("marble/data/maps/") + file, credit};
}
PackageMap xplanet(const char* file, const char* credit) {
  return {std::string("xplanet/images/") + file, credit};
}

// The credits, as the packages' copyright files give them.
constexpr const char* kJplCredit =
    "David Seal's planet maps (maps.jpl.nasa.gov), courtesy NASA/JPL-Caltech; "
    "from stellarium-data";
constexpr const char* kVanVlietCredit =
    "John van Vliet from PDS data, modified by the Stellarium team; "
    "CC BY-SA; from stellarium-data";
constexpr const char* kJonssonCredit =
    "Björn Jónsson, publicly available planetary maps; from stellarium-data";
constexpr const char* kCassiniRhCredit =
    "NASA (CICLOPS team) from Cassini data, coloured by the Stellarium team; "
    "public domain; from stellarium-data";
constexpr const char* kLunarCredit =
    "USGS Astrogeology Research Program and Celestia's Clementine lunar "
    "textures; public domain; from stellarium-data";
constexpr const char* kStellariumCredit =
    "the Stellarium team, GPL-2+; from stellarium-data";
constexpr const char* kVisibleEarthCredit =
    "NASA Visible Earth (visibleearth.nasa.gov), not copyrighted; "
    "from xplanet-images";

constexpr QRgb grey(int level) { return qRgb(level, level, level); }

std::vector<Body> makeBodies() {
  using T = Terrain;
  return {
      {"mercury",
       "mercury",
       "bigsun",
       57.9,
       0.38,
       {stellarium("mercury.png",
                   "NASA MESSENGER data, coloured by the Stellarium team; "
                   "from stellarium-data")},
       {T::kCratered, grey(170), grey(80), 11},
       std::nullopt},
      {"venus",
       "venus",
       "bigsun",
       108.2,
       0.949,
       {stellarium("venus.png",
                   "Björn Jónsson, modified for Celestia (GPL-2+); "
                   "from stellarium-data")},
       {T::kBanded, qRgb(235, 215, 160), qRgb(190, 150, 90), 12},
       std::array{1.0, 0.9, 0.7}},
      {"tellus",
       "tellus",
       "bigsun",
       149.6,
       1,
       {marble("earth/bluemarble/bluemarble.jpg",
               "Blue Marble Next Generation, NASA Goddard Space Flight Center "
               "Earth "
               "Observatory; public domain; from marble-qt-data"),
        xplanet("earth.jpg", kVisibleEarthCredit),
        stellarium(
            "earth_cmap.png",
            "NASA Earth Observatory (Reto Stöckli); from stellarium-data")},
       {T::kTerran, qRgb(70, 110, 50), qRgb(10, 25, 70), 13},
       std::array{0.45, 0.65, 1.0}},
      {"mars",
       "mars",
       "bigsun",
       227.9,
       0.532,
       {stellarium("mars.png", kJplCredit)},
       {T::kMartian, qRgb(200, 110, 60), qRgb(110, 55, 35), 14},
       std::array{0.95, 0.6, 0.45}},
      {"moon",
       "moon",
       "tellus",
       0.384,
       0.27,
       {stellarium("moon_4k.jpg", kLunarCredit),
        marble("moon/clementine/clementine.jpg",
               "Clementine mission, NASA/SDIO, courtesy USGS Astrogeology "
               "Research "
               "Program; from marble-qt-data"),
        stellarium("moon.png", kLunarCredit)},
       {T::kCratered, grey(175), grey(90), 15},
       std::nullopt},
      {"jupiter",
       "jupiter",
       "bigsun",
       778.3,
       11.194,
       {stellarium("jupiter.png",
                   "James Hastings-Trew from Cassini data, free to use; "
                   "from stellarium-data")},
       {T::kBanded, qRgb(230, 215, 190), qRgb(170, 110, 70), 16},
       std::nullopt},
      {"saturn",
       "saturn",
       "bigsun",
       1427,
       9.407,
       {stellarium("saturn.png", kJonssonCredit)},
       {T::kBanded, qRgb(235, 220, 175), qRgb(190, 160, 110), 17},
       std::nullopt},
      {"uranus",
       "uranus",
       "bigsun",
       2869.6,
       4.06,
       {stellarium("uranus.png", kJplCredit)},
       {T::kBanded, qRgb(175, 220, 225), qRgb(140, 195, 205), 18},
       std::nullopt},
      {"neptune",
       "neptune",
       "bigsun",
       4496.7,
       3.88,
       {stellarium("neptune.png", kJplCredit)},
       {T::kBanded, qRgb(90, 130, 220), qRgb(45, 75, 170), 19},
       std::nullopt},
      {"pluto",
       "pluto",
       "bigsun",
       5900,
       0.18,
       {stellarium("pluto.png", kJplCredit)},
       {T::kCratered, qRgb(215, 190, 160), qRgb(110, 80, 60), 20},
       std::nullopt},
      {"bigsun",
       "sun",
       nullptr,
       0,
       109.16,
       {stellarium("sun.png", kStellariumCredit)},
       {T::kSolar, qRgb(255, 240, 170), qRgb(250, 160, 40), 21},
       std::nullopt},
      {"iomoon",
       "io",
       "jupiter",
       0.4,
       0.14,
       {stellarium("io.png", kVanVlietCredit)},
       {T::kVolcanic, qRgb(235, 220, 120), qRgb(180, 130, 60), 22},
       std::nullopt},
      {"europa",
       "europa",
       "jupiter",
       0.7,
       0.124,
       {stellarium("europa.png", kVanVlietCredit)},
       {T::kIcy, qRgb(225, 215, 195), qRgb(140, 100, 70), 23},
       std::nullopt},
      {"ganymedes",
       "ganymedes",
       "jupiter",
       1.2,
       0.206,
       {stellarium("ganymede.png",
                   "USGS, modified by the Stellarium team; public domain; "
                   "from stellarium-data")},
       {T::kCratered, qRgb(180, 170, 155), qRgb(95, 85, 75), 24},
       std::nullopt},
      {"callisto",
       "callisto",
       "jupiter",
       2,
       0.189,
       {stellarium("callisto.png", kVanVlietCredit)},
       {T::kCratered, qRgb(150, 140, 120), qRgb(60, 55, 45), 25},
       std::nullopt},
      {"rhea",
       "rhea",
       "saturn",
       1.34,
       0.05997,
       {stellarium("rhea.png", kCassiniRhCredit)},
       {T::kCratered, grey(200), grey(130), 26},
       std::nullopt},
      {"titan",
       "titan",
       "saturn",
       2.948,
       0.202,
       {stellarium("titan.png", kJplCredit)},
       {T::kBanded, qRgb(215, 160, 80), qRgb(180, 120, 55), 27},
       std::array{0.9, 0.65, 0.3}},
      {"japetus",
       "japetus",
       "saturn",
       8.04,
       0.0564,
       {stellarium("iapetus.png",
                   "Fridger Schrempp, from Celestia (shatters.net/celestia), "
                   "GPL-2+; from stellarium-data")},
       {T::kCratered, grey(205), grey(45), 28},
       std::nullopt},
      {"triton",
       "triton",
       "neptune",
       0.354,
       0.125,
       {stellarium(
           "triton.png",
           "David Seal's maps, modified by Chris Laurel and Grant Hutchison, "
           "from Celestia (GPL-2+); from stellarium-data")},
       {T::kIcy, qRgb(220, 205, 195), qRgb(150, 120, 110), 29},
       std::nullopt},
      {"charon",
       "charon",
       "pluto",
       0.354,
       0.125,
       {stellarium("charon.png", kJplCredit)},
       {T::kCratered, grey(165), grey(95), 30},
       std::nullopt},
  };
}

}  // namespace

const std::vector<Body>& bodies() {
  static const std::vector<Body> all = makeBodies();
  return all;
}

const Body& body(const std::string& node) {
  for (const Body& candidate : bodies()) {
    if (node == candidate.node) return candidate;
  }
  throw std::invalid_argument("no body named " + node);
}

double radiusOf(const Body& body) {
  return kRadiusPerSize * body.sizeFactor * kBodySizeScale;
}

const std::vector<PackageMap> kTellusNightMaps{
    xplanet("night.jpg", kVisibleEarthCredit)};
const std::vector<PackageMap> kTellusCloudedMaps{stellarium(
    "earth-clouds.png",
    "NASA Visible Earth imagery (credit to NASA), cloud texturing from "
    "Celestia (GPL); from stellarium-data")};
const std::vector<PackageMap> kTellusClearMaps{
    stellarium("earth_cmap.png",
               "NASA Earth Observatory (Reto Stöckli); from stellarium-data")};
const std::vector<PackageMap> kSaturnRingMaps{
    stellarium("saturn_rings_radial.png", kJonssonCredit)};
const std::vector<PackageMap> kMilkyWayMaps{stellarium(
    "milkyway.png",
    "Axel Mellinger, University of Potsdam, redistributed with credit; "
    "from stellarium-data")};

}  // namespace world
