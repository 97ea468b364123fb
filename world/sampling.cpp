// SPDX-License-Identifier: GPL-2.0-or-later
#include "world/sampling.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace world {

// Reads colours from maps at fractional positions and finds where a direction in the sky lies on a
// star map. A world direction is first turned into equatorial axes, then into map coordinates u
// and v, which suit the bilinear lookup.
Colour colourOf(QRgb pixel) {
  return {qRed(pixel) / 255.0, qGreen(pixel) / 255.0, qBlue(pixel) / 255.0,
          qAlpha(pixel) / 255.0};
}

Colour sampleMap(const QImage& map, double u, double v) {
  const double x = u * map.width() - 0.5, y = v * map.height() - 0.5;
  const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
  const double fx = x - x0, fy = y - y0;
  Colour sum;
  for (int dy = 0; dy <= 1; ++dy) {
    for (int dx = 0; dx <= 1; ++dx) {
      // Columns wrap round while rows stop at the poles. The second modulo is needed because %
      // keeps the sign: at u = 0 in a map 4 wide, x0 is -1 and becomes column 3, blended equally
      // with column 0.
      const int column = ((x0 + dx) % map.width() + map.width()) % map.width();
      const int row = std::clamp(y0 + dy, 0, map.height() - 1);
      const double weight = (dx ? fx : 1 - fx) * (dy ? fy : 1 - fy);
      const Colour c = colourOf(map.pixel(column, row));
      sum.r += weight * c.r;
      sum.g += weight * c.g;
      sum.b += weight * c.b;
      sum.a += weight * c.a;
    }
  }
  return sum;
}

Vector equatorialFromWorld(const Vector& world) {
  const double tilt = kObliquityDegrees * std::numbers::pi / 180;
  const double c = std::cos(tilt), s = std::sin(tilt);
  return {world[0], c * world[1] - s * world[2], s * world[1] + c * world[2]};
}

std::array<double, 2> skyMapPoint(const Vector& equatorial) {
  const double rightAscension = std::atan2(equatorial[1], equatorial[0]);
  // Expects a unit vector; the clamp keeps a rounding excess over 1 from making asin return NaN.
  const double declination = std::asin(std::clamp(equatorial[2], -1.0, 1.0));
  // Right ascension grows leftwards from u = 0.25, so 180 degrees gives -0.25, which the floor
  // below wraps to 0.75.
  const double u = 0.25 - rightAscension / (2 * std::numbers::pi);
  return {u - std::floor(u), 0.5 - declination / std::numbers::pi};
}

}  // namespace world
