// SPDX-License-Identifier: GPL-2.0-or-later
#include "world/procedural_maps.h"

#include <libnoise/noise.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "world/parallel.h"
#include "world/sampling.h"

namespace world {

namespace {

// Turns seeded noise into planet surfaces and cloud layers. For each pixel, the map loops take a
// point on the unit sphere and read noise there, so the left and right edges meet without a seam.
// A surface pixel then goes through the colour rule of its terrain, which blends the body's dark
// and light colours; a cloud pixel keeps one colour and turns the noise into alpha. The noise
// modules are set up before the loop and only read inside it, so a pixel depends on nothing but
// its place and the settings.
struct Point {
  double x, y, z;
  double latitude;  // radians, north positive
};

// The point of the unit sphere that pixel (column, row) of a map shows.
Point spherePoint(int column, int row, QSize size) {
  // The half pixel aims at pixel centres, so no row falls exactly on a pole: in a 4 by 2 map,
  // pixel (0, 0) is at longitude -135, latitude 45 degrees.
  const double longitude =
      (column + 0.5) / size.width() * 2 * std::numbers::pi - std::numbers::pi;
  const double latitude =
      std::numbers::pi / 2 - (row + 0.5) / size.height() * std::numbers::pi;
  return {std::cos(latitude) * std::cos(longitude),
          std::cos(latitude) * std::sin(longitude), std::sin(latitude),
          latitude};
}

QRgb mix(QRgb a, QRgb b, double t) {
  // The terrain rules rely on this clamp, as their sums can leave 0..1: cratered rock reaches 0.85
  // + 0.25 = 1.1 at its brightest.
  t = std::clamp(t, 0.0, 1.0);
  auto channel = [t](int from, int to) {
    return int(std::lround(from + (to - from) * t));
  };
  return qRgb(channel(qRed(a), qRed(b)), channel(qGreen(a), qGreen(b)),
              channel(qBlue(a), qBlue(b)));
}

// Noise sampled at a point scaled by `frequency`, about -1..1.
double at(const noise::module::Module& module, const Point& p,
          double frequency) {
  return module.GetValue(p.x * frequency, p.y * frequency, p.z * frequency);
}

// The noise sources every terrain draws from, seeded per body.
struct Noises {
  // Neighbouring seeds keep the three sources from repeating each other's pattern within one body.
  explicit Noises(int seed) {
    broad.SetSeed(seed);
    broad.SetOctaveCount(7);
    broad.SetPersistence(0.5);
    fine.SetSeed(seed + 1);
    fine.SetOctaveCount(4);
    ridges.SetSeed(seed + 2);
    ridges.SetOctaveCount(5);
  }
  noise::module::Perlin broad;
  noise::module::Perlin fine;
  noise::module::RidgedMulti ridges;
};

QRgb cratered(const Noises& n, const Look& look, const Point& p) {
  const double base = 0.5 + 0.5 * at(n.broad, p, 2.5);
  const double ridge = std::max(0.0, at(n.ridges, p, 6));
  return mix(look.dark, look.light, base * 0.85 + 0.25 * ridge);
}

QRgb icy(const Noises& n, const Look& look, const Point& p) {
  const double base = 0.8 + 0.2 * at(n.broad, p, 2);
  // Only the crests of the ridged noise become lines; at full strength one lowers an average base
  // of 0.8 to 0.25, close to the dark colour.
  const double lines = smoothstep(0.55, 0.95, at(n.ridges, p, 3));
  return mix(look.dark, look.light, base - 0.55 * lines);
}

QRgb volcanic(const Noises& n, const Look& look, const Point& p) {
  const double base = 0.55 + 0.45 * at(n.broad, p, 3);
  const double spots = smoothstep(0.45, 0.7, at(n.fine, p, 10));
  return mix(mix(look.dark, look.light, base), qRgb(40, 25, 15), spots * 0.8);
}

QRgb banded(const Noises& n, const Look& look, const Point& p) {
  const double warp = 0.12 * at(n.broad, p, 3);
  // A factor of 11 repeats the belts about every 33 degrees of latitude, and the warp shifts their
  // edges by up to about 7 degrees.
  const double belts = 0.5 + 0.5 * std::sin((p.latitude + warp) * 11);
  const double detail = 0.12 * at(n.fine, p, 14);
  return mix(look.dark, look.light, belts * 0.85 + 0.1 + detail);
}

QRgb terran(const Noises& n, const Look& look, const Point& p) {
  // Lowering the noise by 0.12 puts more of the globe below sea level, which is 0.
  const double height = at(n.broad, p, 1.4) - 0.12;
  const double polar = std::abs(p.latitude) * 180 / std::numbers::pi;
  // The noise moves the edge of the ice between about 60 and 76 degrees. This test comes first, so
  // ice covers sea and land alike.
  if (polar + 8 * at(n.fine, p, 6) > 68) return qRgb(235, 240, 245);
  if (height < 0) {
    // The look's dark colour is the deep sea, reached at a height of -0.4; at the shore the blend
    // is wholly the lighter blue.
    return mix(look.dark, qRgb(40, 90, 150), 1 + height * 2.5);
  }
  // Deserts along the horse latitudes, green elsewhere, brown uplands.
  const double dry = 1 - std::abs(polar - 25) / 15;
  const QRgb lowland = mix(look.light, qRgb(190, 160, 110), dry);
  return mix(lowland, qRgb(120, 100, 80), height * 1.8);
}

QRgb martian(const Noises& n, const Look& look, const Point& p) {
  const double polar = std::abs(p.latitude) * 180 / std::numbers::pi;
  if (polar + 4 * at(n.fine, p, 5) > 80) return qRgb(240, 235, 230);
  const double plains = 0.55 + 0.45 * at(n.broad, p, 2);
  const double lowland = smoothstep(-0.1, -0.45, at(n.fine, p, 1.5));
  return mix(mix(look.dark, look.light, plains), look.dark, lowland * 0.7);
}

QRgb solar(const Noises& n, const Look& look, const Point& p) {
  const double granules = 0.7 + 0.3 * at(n.fine, p, 40);
  return mix(look.dark, look.light, granules);
}

QRgb surfaceColour(const Noises& n, const Look& look, const Point& p) {
  switch (look.terrain) {
    case Terrain::kCratered:
      return cratered(n, look, p);
    case Terrain::kIcy:
      return icy(n, look, p);
    case Terrain::kVolcanic:
      return volcanic(n, look, p);
    case Terrain::kBanded:
      return banded(n, look, p);
    case Terrain::kTerran:
      return terran(n, look, p);
    case Terrain::kMartian:
      return martian(n, look, p);
    case Terrain::kSolar:
      return solar(n, look, p);
  }
  return look.light;
}

}  // namespace

QImage proceduralSurface(const Look& look, QSize size) {
  QImage map(size, QImage::Format_RGB32);
  const Noises noises(look.seed);
  forEachLine(map, [&](int row, QRgb* line) {
    for (int column = 0; column < size.width(); ++column) {
      line[column] =
          surfaceColour(noises, look, spherePoint(column, row, size));
    }
  });
  return map;
}

QImage proceduralClouds(int seed, QSize size, double coverage, double opacity,
                        QRgb colour) {
  QImage map(size, QImage::Format_ARGB32);
  noise::module::Perlin cover;
  cover.SetSeed(seed);
  cover.SetOctaveCount(6);
  cover.SetPersistence(0.55);
  // Stretching the noise along the latitudes draws the clouds out into the
  // streaks that a turning planet's winds make.
  noise::module::ScalePoint streaks;
  // A libnoise module refers to its source without copying it, so cover and streaks must live as
  // long as swirl is sampled.
  streaks.SetSourceModule(0, cover);
  streaks.SetScale(1, 1, 2.5);
  noise::module::Turbulence swirl;
  swirl.SetSourceModule(0, streaks);
  swirl.SetSeed(seed + 1);
  swirl.SetFrequency(2);
  swirl.SetPower(0.25);
  // More coverage lowers the noise level where cloud begins: 0.6 for 0, 0 for 0.5 and -0.6 for 1.
  // Cloud is thickest from 0.45 above that level.
  const double threshold = 0.6 - 1.2 * coverage;
  forEachLine(map, [&](int row, QRgb* line) {
    for (int column = 0; column < size.width(); ++column) {
      const double density =
          smoothstep(threshold, threshold + 0.45,
                     at(swirl, spherePoint(column, row, size), 3));
      // Opacity must stay within 0..1, because qRgba keeps only the low eight bits of alpha: 1.1
      // would give 281, which wraps to 25. The alpha of `colour` itself is ignored.
      line[column] = qRgba(qRed(colour), qGreen(colour), qBlue(colour),
                           int(std::lround(255 * opacity * density)));
    }
  });
  return map;
}

}  // namespace world
