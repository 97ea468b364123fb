// SPDX-License-Identifier: GPL-2.0-or-later
// The mipmaps built on the processor at load: their sizes as OpenGL counts
// them, each texel the linear-light mean of what it covers, and no seam
// where a map wraps around.
#include "engine/gl/mip_chain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

using engine::gl::fillMipLevels;
using engine::gl::linearOfSrgb;
using engine::gl::MipLevel;
using engine::gl::mipLevels;
using engine::gl::PixelKind;
using engine::gl::srgbOfLinear;

struct Sizes {
  int width, height;
  std::vector<std::pair<int, int>> levels;
};

TEST(MipChainTest, LevelsHalveEachSideDownToOneTexel) {
  const Sizes cases[] = {
      {4, 2, {{4, 2}, {2, 1}, {1, 1}}},
      {256,
       4,
       {{256, 4},
        {128, 2},
        {64, 1},
        {32, 1},
        {16, 1},
        {8, 1},
        {4, 1},
        {2, 1},
        {1, 1}}},
      {5, 3, {{5, 3}, {2, 1}, {1, 1}}},
      {1, 1, {{1, 1}}},
  };
  for (const Sizes& c : cases) {
    const std::vector<MipLevel> levels =
        mipLevels(c.width, c.height, PixelKind::kColour);
    ASSERT_EQ(levels.size(), c.levels.size()) << c.width << "x" << c.height;
    size_t offset = 0;
    for (size_t l = 0; l < levels.size(); ++l) {
      EXPECT_EQ(levels[l].width, c.levels[l].first);
      EXPECT_EQ(levels[l].height, c.levels[l].second);
      EXPECT_EQ(levels[l].offset, offset);
      offset += size_t(levels[l].width) * levels[l].height * 4;
    }
    EXPECT_EQ(engine::gl::mipChainBytes(c.width, c.height, PixelKind::kColour),
              offset);
    EXPECT_EQ(engine::gl::mipChainBytes(c.width, c.height, PixelKind::kGrey),
              offset / 4);
  }
}

// A chain with level 0 filled by `texel(x, y, channel)`.
std::vector<uint8_t> chainOf(int width, int height, PixelKind kind,
                             uint8_t (*texel)(int, int, int)) {
  std::vector<uint8_t> chain(engine::gl::mipChainBytes(width, height, kind));
  const int channels = engine::gl::bytesPerPixel(kind);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      for (int c = 0; c < channels; ++c) {
        chain[(size_t(y) * width + x) * channels + c] = texel(x, y, c);
      }
    }
  }
  fillMipLevels(chain.data(), width, height, kind);
  return chain;
}

uint8_t checker(int x, int y, int) { return (x + y) % 2 ? 255 : 0; }

TEST(MipChainTest, ACheckerAveragesToItsMeanInLinearLight) {
  // Half the light of white is sRGB 188, not the 128 of averaging codes.
  const uint8_t half = srgbOfLinear(0.5f);
  EXPECT_EQ(half, 188);
  for (PixelKind kind : {PixelKind::kGrey, PixelKind::kColour}) {
    const std::vector<uint8_t> chain = chainOf(8, 8, kind, checker);
    const int channels = engine::gl::bytesPerPixel(kind);
    for (const MipLevel& level : mipLevels(8, 8, kind)) {
      if (level.offset == 0) continue;
      for (size_t i = 0; i < size_t(level.width) * level.height; ++i) {
        const uint8_t* texel = &chain[level.offset + i * channels];
        EXPECT_EQ(texel[0], half) << level.width << "x" << level.height;
        // Alpha is a share, not light: it averages as it is.
        if (kind == PixelKind::kColour) {
          EXPECT_EQ(texel[3], 128);
        }
      }
    }
  }
}

// Every texel and channel different, so that a texel taken from the wrong
// place, row or channel shows.
uint8_t distinct(int x, int y, int channel) {
  return uint8_t((37 * x + 91 * y + 53 * channel + 11 * x * y) % 256);
}

TEST(MipChainTest, EachTexelIsTheMeanOfItsOwnFourInEachChannel) {
  constexpr int kWidth = 8, kHeight = 4;
  for (PixelKind kind : {PixelKind::kGrey, PixelKind::kColour}) {
    const std::vector<uint8_t> chain = chainOf(kWidth, kHeight, kind, distinct);
    const int channels = engine::gl::bytesPerPixel(kind);
    const MipLevel level = mipLevels(kWidth, kHeight, kind)[1];
    for (int y = 0; y < level.height; ++y) {
      for (int x = 0; x < level.width; ++x) {
        for (int c = 0; c < channels; ++c) {
          const bool light = c < 3;
          double sum = 0;
          for (int dy = 0; dy < 2; ++dy) {
            for (int dx = 0; dx < 2; ++dx) {
              const uint8_t below = distinct(2 * x + dx, 2 * y + dy, c);
              sum += light ? linearOfSrgb(below) : below / 255.0;
            }
          }
          const int expected = light ? srgbOfLinear(float(sum / 4))
                                     : int(std::lround(sum / 4 * 255));
          EXPECT_NEAR(chain[level.offset +
                            (size_t(y) * level.width + x) * channels + c],
                      expected, 1)
              << "texel " << x << ", " << y << ", channel " << c;
        }
      }
    }
  }
}

uint8_t thirdLit(int x, int, int) { return x == 1 ? 255 : 0; }

TEST(MipChainTest, AnOddSideIsCoveredWholeByTheLevelBelow) {
  // Three texels to one: each counts a third.
  const std::vector<uint8_t> chain = chainOf(3, 1, PixelKind::kGrey, thirdLit);
  EXPECT_EQ(chain[3], srgbOfLinear(1.0f / 3));
  const std::vector<uint8_t> alpha = chainOf(3, 1, PixelKind::kAlpha, thirdLit);
  EXPECT_EQ(alpha[3], 85);
}

// Brightness that rises and falls once around the map, brightest at
// column 0: its wrap lies on the crest, where a level that shifted or
// clamped its texels would break the crest into a step.
uint8_t aroundTheMap(int x, int, int) {
  return srgbOfLinear(
      float(0.5 + 0.5 * std::cos(2 * std::numbers::pi * (x + 0.5) / 64)));
}

TEST(MipChainTest, AMapThatWrapsShowsNoSeamAtAnyLevel) {
  const std::vector<uint8_t> chain =
      chainOf(64, 4, PixelKind::kGrey, aroundTheMap);
  for (const MipLevel& level : mipLevels(64, 4, PixelKind::kGrey)) {
    if (level.width < 4) break;
    const uint8_t* row = &chain[level.offset];
    const auto light = [&](int x) { return linearOfSrgb(row[x]); };
    // Symmetric about the wrap, as level 0 is.
    for (int x = 0; x < level.width / 2; ++x) {
      EXPECT_NEAR(light(x), light(level.width - 1 - x), 0.01)
          << "level " << level.width << ", column " << x;
    }
    // The mean of the row is the mean of the map.
    double sum = 0;
    for (int x = 0; x < level.width; ++x) sum += light(x);
    EXPECT_NEAR(sum / level.width, 0.5, 0.01) << "level " << level.width;
  }
}

}  // namespace
