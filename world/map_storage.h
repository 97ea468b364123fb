// SPDX-License-Identifier: GPL-2.0-or-later
// How a map is written, by what it holds: a map of one hue at many
// brightnesses (the Moon, the grey moons, the city lights) as a greyscale
// file and that hue, and a layer of one colour whose alpha alone varies (the
// clouds, the Sun's glow) as white with that alpha and the colour. The
// material multiplies the file's pixels by the colour (glTF's base colour or
// emissive factor), and the engine keeps such files in one byte a pixel
// where colour would take four.
#pragma once

#include <QImage>
#include <array>

namespace world {

// Linear-light red, green and blue.
using Tint = std::array<double, 3>;

struct StoredMap {
  QImage image;  // Grayscale8, white with alpha, or as the map was
  Tint tint{1, 1, 1};
};

// How far a map may stray from one hue, in 8-bit sRGB steps of the channel
// that strays most: on average, and at the 99.5th percentile of its pixels.
// The Moon, Mercury, Charon and the city lights stray less (at most 1.4 on
// average, 8 at the percentile, in the lights' brightest cities); the next
// nearest maps, Rhea's, Iapetus's and Triton's, show their tints at 2 to 2.5
// on average and keep their colours.
inline constexpr double kGreyMeanSteps = 1.5;
inline constexpr double kGreyRareSteps = 8.0;

StoredMap asStored(const QImage& map);

// Whether `map` is kept as greys of one hue.
bool ofOneHue(const StoredMap& map);

// The map as a material draws it: the stored pixels times the tint, in
// linear light; for the tests.
QImage asDrawn(const StoredMap& stored);

}  // namespace world
