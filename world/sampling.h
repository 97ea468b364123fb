// SPDX-License-Identifier: GPL-2.0-or-later
// What the maps and pictures share: a colour channel from a real, the
// smooth step, reading an equirectangular map at any point, and the
// directions of the sky.
#pragma once

#include <QImage>
#include <algorithm>
#include <array>
#include <cmath>

#include "world/vectors.h"

namespace world {

// A colour channel 0..255 from a real, rounded and clamped.
inline int channel(double value) {
  return std::clamp(int(std::lround(value)), 0, 255);
}

// 0 below edge0, 1 above edge1, and a smooth S between.
inline double smoothstep(double edge0, double edge1, double x) {
  const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

// Colour and alpha, 0..1 each.
struct Colour {
  double r = 0, g = 0, b = 0, a = 0;
};

Colour colourOf(QRgb pixel);

// The map at (u, v), both 0..1, between its four nearest pixels; it wraps
// around in u (longitude) and stops at its top and bottom rows.
Colour sampleMap(const QImage& map, double u, double v);

// The worlds' z axis is the pole of the bodies' orbital plane, the
// ecliptic's; the sky's maps are drawn in the Earth's equatorial frame,
// tilted against it by the obliquity of the ecliptic about the equinox (x).
inline constexpr double kObliquityDegrees = 23.4393;
Vector equatorialFromWorld(const Vector& world);

// Where a direction of the equatorial frame lies on a sky map: u from
// right ascension (6 h at the left edge, falling to the right, as the sky
// is seen from inside), v from declination (+90 at the top).
std::array<double, 2> skyMapPoint(const Vector& equatorial);

}  // namespace world
