// Reading an equirectangular map at any point, and the directions of the
// sky: what the globe painter and the sky's cube faces share.
#pragma once

#include <QImage>
#include <array>

namespace world {

// Colour and alpha, 0..1 each.
struct Colour {
  double r = 0, g = 0, b = 0, a = 0;
};

Colour colourOf(QRgb pixel);

// The map at (u, v), both 0..1, between its four nearest pixels; it wraps
// around in u (longitude) and stops at its top and bottom rows.
Colour sampleMap(const QImage& map, double u, double v);

using Direction = std::array<double, 3>;

// The worlds' z axis is the pole of the bodies' orbital plane, the
// ecliptic's; the sky's maps are drawn in the Earth's equatorial frame,
// tilted against it by the obliquity of the ecliptic about the equinox (x).
inline constexpr double kObliquityDegrees = 23.4393;
Direction equatorialFromWorld(const Direction& world);

// Where a direction of the equatorial frame lies on a sky map: u from
// right ascension (6 h at the left edge, falling to the right, as the sky
// is seen from inside), v from declination (+90 at the top).
std::array<double, 2> skyMapPoint(const Direction& equatorial);

}  // namespace world
