// SPDX-License-Identifier: GPL-2.0-or-later
// Maps drawn from coherent noise (libnoise), for what no package provides
// (the Mars cloud layer) and in place of any package map that is missing.
// The noise is sampled on the unit sphere, so the maps have no seam and no
// pinched poles.
#pragma once

#include <QImage>
#include <QRgb>
#include <cstdint>

namespace world {

enum class Terrain {
  kCratered,  // grey or tinted rock with ridges: Mercury, the Moon, moons
  kIcy,       // bright ice crossed by dark lines: Europa, Triton
  kVolcanic,  // sulphur yellow with dark spots: Io
  kBanded,    // cloud belts along the latitudes: the gas giants, Titan
  kTerran,    // oceans, continents and ice caps: Tellus
  kMartian,   // rust plains, dark lowlands and polar caps: Mars
  kSolar,     // hot granular surface: the Sun
};

struct Look {
  Terrain terrain;
  QRgb light;
  QRgb dark;
  int seed;
};

// An equirectangular RGB map, longitude -180..180 left to right, north at
// the top.
QImage proceduralSurface(const Look& look, QSize size);

// A cloud layer: white-ish `colour` with the cloud cover as alpha;
// `coverage` 0..1 is the share of the sky that clouds cover, `opacity` the
// alpha of the thickest cloud.
QImage proceduralClouds(int seed, QSize size, double coverage, double opacity,
                        QRgb colour);

}  // namespace world
