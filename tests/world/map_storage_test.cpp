// SPDX-License-Identifier: GPL-2.0-or-later
// Maps written by what they hold: one hue as greys and that hue, one colour
// over alpha as white over alpha and that colour, anything else as it is;
// in every case the material draws what the map showed.
#include "world/map_storage.h"

#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <functional>
#include <string>

namespace {

using world::asDrawn;
using world::asStored;
using world::StoredMap;

QImage mapOf(bool alpha, const std::function<QRgb(int, int)>& pixel) {
  QImage map(64, 32, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  for (int y = 0; y < map.height(); ++y) {
    for (int x = 0; x < map.width(); ++x) map.setPixel(x, y, pixel(x, y));
  }
  return map;
}

// A warm grey at many brightnesses, as the Moon's map is.
QRgb warmGrey(int x, int y) {
  const int level = 40 + (x * 7 + y * 13) % 200;
  return qRgb(level, level * 95 / 100, level * 88 / 100);
}

int largestStep(const QImage& a, const QImage& b) {
  int largest = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      largest = std::max({largest, std::abs(qRed(p) - qRed(q)),
                          std::abs(qGreen(p) - qGreen(q)),
                          std::abs(qBlue(p) - qBlue(q)),
                          std::abs(qAlpha(p) - qAlpha(q))});
    }
  }
  return largest;
}

TEST(MapStorageTest, AMapIsWrittenByWhatItHolds) {
  enum class Written { kGreys, kWhiteOverAlpha, kAsItIs };
  const struct {
    const char* name;
    QImage map;
    Written written;
    int steps;  // how far the drawn map may stray from the map
  } cases[] = {
      {"one hue", mapOf(false, warmGrey), Written::kGreys, 2},
      {"one hue with a red crater",
       mapOf(false,
             [](int x, int y) {
               return x < 8 && y < 8 ? qRgb(200, 60, 40) : warmGrey(x, y);
             }),
       Written::kAsItIs, 0},
      {"two colours",
       mapOf(false,
             [](int x, int) {
               return x < 32 ? qRgb(200, 40, 40) : qRgb(40, 40, 200);
             }),
       Written::kAsItIs, 0},
      {"one colour over alpha",
       mapOf(true, [](int x, int) { return qRgba(250, 220, 150, x * 4); }),
       Written::kWhiteOverAlpha, 1},
      {"two colours over alpha",
       mapOf(true,
             [](int x, int) {
               return x < 32 ? qRgba(250, 220, 150, x * 4)
                             : qRgba(90, 220, 150, x * 4);
             }),
       Written::kAsItIs, 0},
  };
  for (const auto& c : cases) {
    const StoredMap stored = asStored(c.map);
    switch (c.written) {
      case Written::kGreys:
        EXPECT_EQ(stored.image.format(), QImage::Format_Grayscale8) << c.name;
        EXPECT_NE(stored.tint, (world::Tint{1, 1, 1})) << c.name;
        break;
      case Written::kWhiteOverAlpha:
        EXPECT_EQ(stored.image.pixel(10, 10), qRgba(255, 255, 255, 40))
            << c.name;
        break;
      case Written::kAsItIs:
        EXPECT_EQ(stored.image, c.map) << c.name;
        EXPECT_EQ(stored.tint, (world::Tint{1, 1, 1})) << c.name;
        break;
    }
    EXPECT_LE(largestStep(asDrawn(stored), c.map), c.steps) << c.name;
  }
}

}  // namespace
