// SPDX-License-Identifier: GPL-2.0-or-later
#include "world/map_storage.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

#include "engine/gl/mip_chain.h"

namespace world {

namespace {

using engine::gl::linearOfSrgb;
using engine::gl::srgbOfLinear;

// Colours this close count as one: JPEG never reaches the layers (they are
// PNG), so only rounding separates them.
constexpr int kSameColourSteps = 1;

Tint linearOf(QRgb pixel) {
  return {linearOfSrgb(uint8_t(qRed(pixel))),
          linearOfSrgb(uint8_t(qGreen(pixel))),
          linearOfSrgb(uint8_t(qBlue(pixel)))};
}

bool sameColour(QRgb a, QRgb b) {
  return std::abs(qRed(a) - qRed(b)) <= kSameColourSteps &&
         std::abs(qGreen(a) - qGreen(b)) <= kSameColourSteps &&
         std::abs(qBlue(a) - qBlue(b)) <= kSameColourSteps;
}

template <typename PerPixel>
void forEachPixel(const QImage& image, PerPixel perPixel) {
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) perPixel(x, y, line[x]);
  }
}

// A layer whose every visible pixel has one colour, as white with its alpha.
std::optional<StoredMap> asOneColourLayer(const QImage& layer) {
  std::optional<QRgb> colour;
  bool oneColour = true, seeThrough = false;
  forEachPixel(layer, [&](int, int, QRgb pixel) {
    if (qAlpha(pixel) < 255) seeThrough = true;
    if (qAlpha(pixel) == 0) return;
    if (!colour) colour = pixel;
    if (!sameColour(pixel, *colour)) oneColour = false;
  });
  if (!seeThrough || !oneColour || !colour) return std::nullopt;
  QImage white(layer.size(), QImage::Format_ARGB32);
  for (int y = 0; y < layer.height(); ++y) {
    const auto* from = reinterpret_cast<const QRgb*>(layer.constScanLine(y));
    auto* to = reinterpret_cast<QRgb*>(white.scanLine(y));
    for (int x = 0; x < layer.width(); ++x) {
      to[x] = qRgba(255, 255, 255, qAlpha(from[x]));
    }
  }
  return StoredMap{white, linearOf(*colour)};
}

// The hue of an opaque map: its mean colour in linear light, its largest
// channel 1, so that the greys keep their full range.
Tint hueOf(const QImage& map) {
  Tint sum{};
  forEachPixel(map, [&](int, int, QRgb pixel) {
    const Tint linear = linearOf(pixel);
    for (int c = 0; c < 3; ++c) sum[c] += linear[c];
  });
  const double largest = std::max({sum[0], sum[1], sum[2]});
  if (largest <= 0) return {1, 1, 1};
  return {sum[0] / largest, sum[1] / largest, sum[2] / largest};
}

// The grey that times `hue` comes nearest to `pixel` in linear light.
uint8_t greyOf(QRgb pixel, const Tint& hue) {
  const Tint linear = linearOf(pixel);
  double along = 0, length = 0;
  for (int c = 0; c < 3; ++c) {
    along += linear[c] * hue[c];
    length += hue[c] * hue[c];
  }
  return srgbOfLinear(float(along / length));
}

// The largest step in any channel between `pixel` and `grey` times `hue`.
int strayOf(QRgb pixel, uint8_t grey, const Tint& hue) {
  const double linear = linearOfSrgb(grey);
  const int drawn[3] = {srgbOfLinear(float(linear * hue[0])),
                        srgbOfLinear(float(linear * hue[1])),
                        srgbOfLinear(float(linear * hue[2]))};
  return std::max({std::abs(qRed(pixel) - drawn[0]),
                   std::abs(qGreen(pixel) - drawn[1]),
                   std::abs(qBlue(pixel) - drawn[2])});
}

// An opaque map of one hue, as its greys.
std::optional<StoredMap> asOneHue(const QImage& map) {
  const Tint hue = hueOf(map);
  QImage greys(map.size(), QImage::Format_Grayscale8);
  std::vector<int> strays;
  strays.reserve(size_t(map.width()) * size_t(map.height()));
  forEachPixel(map, [&](int x, int y, QRgb pixel) {
    const uint8_t grey = greyOf(pixel, hue);
    greys.scanLine(y)[x] = grey;
    strays.push_back(strayOf(pixel, grey, hue));
  });
  double total = 0;
  for (int stray : strays) total += stray;
  const auto rare = strays.begin() + std::ptrdiff_t(strays.size() * 995 / 1000);
  std::nth_element(strays.begin(), rare, strays.end());
  if (total / double(strays.size()) > kGreyMeanSteps ||
      *rare > kGreyRareSteps) {
    return std::nullopt;
  }
  return StoredMap{greys, hue};
}

}  // namespace

StoredMap asStored(const QImage& map) {
  const QImage pixels = map.convertToFormat(QImage::Format_ARGB32);
  if (map.hasAlphaChannel()) {
    if (auto layer = asOneColourLayer(pixels)) return *layer;
    return {map};
  }
  if (auto greys = asOneHue(pixels)) return *greys;
  return {map};
}

bool ofOneHue(const StoredMap& map) {
  return map.image.format() == QImage::Format_Grayscale8;
}

QImage asDrawn(const StoredMap& stored) {
  QImage drawn = stored.image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < drawn.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(drawn.scanLine(y));
    for (int x = 0; x < drawn.width(); ++x) {
      const Tint linear = linearOf(line[x]);
      line[x] = qRgba(srgbOfLinear(float(linear[0] * stored.tint[0])),
                      srgbOfLinear(float(linear[1] * stored.tint[1])),
                      srgbOfLinear(float(linear[2] * stored.tint[2])),
                      qAlpha(line[x]));
    }
  }
  return drawn;
}

}  // namespace world
