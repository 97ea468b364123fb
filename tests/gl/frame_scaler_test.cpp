// SPDX-License-Identifier: GPL-2.0-or-later
// The processor's scaling of frames to the view: checked against the
// filter written out plainly in floating point and, to the bit, in the
// fixed point it uses on every set of instructions, and for what it must
// keep (flat colours, steep edges without a halo, frames of the view's
// size).
#include "engine/gl/frame_scaler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <vector>

namespace {

using engine::gl::FrameScaler;
using engine::gl::Instructions;
using engine::gl::PartOf;
using engine::gl::PixelRoom;

// A view's word 0xAARRGGBB as a frame's pixel of bytes R, G, B, A, and
// back.
uint32_t redBlueSwapped(uint32_t word) {
  return (word & 0xff00ff00u) | (word >> 16 & 0xffu) | (word & 0xffu) << 16;
}

// A frame as OpenGL reads it back: bytes R, G, B, A, the bottom row first.
struct Frame {
  int width, height;
  std::vector<uint32_t> words;
  // As the view's word 0xAARRGGBB.
  uint32_t fromTop(int x, int y) const {
    return redBlueSwapped(words[size_t(height - 1 - y) * width + x]);
  }
};

struct View {
  int width, height, stride;
  std::vector<uint32_t> words;
  View(int w, int h, int s = 0)
      : width(w), height(h), stride(s ? s : w), words(size_t(stride) * h) {}
  PixelRoom room() { return {words.data(), width, height, stride}; }
  uint32_t at(int x, int y) const { return words[size_t(y) * stride + x]; }
};

int channel(uint32_t word, int c) { return int(word >> (8 * c) & 0xff); }

Frame randomFrame(int width, int height, unsigned seed) {
  std::mt19937 random(seed);
  Frame frame{width, height, std::vector<uint32_t>(size_t(width) * height)};
  for (uint32_t& word : frame.words) word = uint32_t(random()) | 0xff000000u;
  return frame;
}

View scaled(const Frame& frame, int width, int height) {
  View view(width, height);
  FrameScaler().scale(frame.words.data(), frame.width, frame.height,
                      view.room());
  return view;
}

// Catmull-Rom over the 4 x 4 texels round the point, held within the
// range of the nearest four, as the scaling pass in OpenGL does it.
double reference(const Frame& frame, int width, int height, int x, int y,
                 int c) {
  const auto weights = [](double t) {
    const double t2 = t * t, t3 = t2 * t;
    return std::array{-0.5 * t3 + t2 - 0.5 * t, 1.5 * t3 - 2.5 * t2 + 1,
                      -1.5 * t3 + 2 * t2 + 0.5 * t, 0.5 * t3 - 0.5 * t2};
  };
  const double ax = (x + 0.5) * frame.width / width - 0.5;
  const double ay = (y + 0.5) * frame.height / height - 0.5;
  const int fx = int(std::floor(ax)) - 1, fy = int(std::floor(ay)) - 1;
  const auto wx = weights(ax - std::floor(ax));
  const auto wy = weights(ay - std::floor(ay));
  double sum = 0, low = 255, high = 0;
  for (int j = 0; j < 4; ++j) {
    for (int i = 0; i < 4; ++i) {
      const int tx = std::clamp(fx + i, 0, frame.width - 1);
      const int ty = std::clamp(fy + j, 0, frame.height - 1);
      const double value = channel(frame.fromTop(tx, ty), c);
      sum += wx[size_t(i)] * wy[size_t(j)] * value;
      if ((i == 1 || i == 2) && (j == 1 || j == 2)) {
        low = std::min(low, value);
        high = std::max(high, value);
      }
    }
  }
  return std::clamp(sum, low, high);
}

TEST(FrameScalerTest, EveryPixelMatchesTheFilterWrittenOutPlainly) {
  struct Case {
    int fromWidth, fromHeight, toWidth, toHeight;
  };
  const Case cases[] = {
      {3, 2, 7, 5},            // tiny, odd: every pixel is near an edge
      {5, 4, 8, 9},            // wider and taller by different ratios
      {17, 11, 40, 23},        // odd widths: the last column on its own
      {64, 48, 101, 77},       // mostly inside, far from the edges
      {775, 620, 1280, 1024},  // the default frame in a 1280 x 1024 window
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(testing::Message()
                 << test.fromWidth << "x" << test.fromHeight << " to "
                 << test.toWidth << "x" << test.toHeight);
    const Frame frame = randomFrame(test.fromWidth, test.fromHeight, 7);
    const View view = scaled(frame, test.toWidth, test.toHeight);
    int worst = 0;
    for (int y = 0; y < view.height; ++y) {
      for (int x = 0; x < view.width; ++x) {
        const uint32_t word = view.at(x, y);
        ASSERT_EQ(word >> 24, 0xffu) << "at " << x << "," << y;
        for (int c = 0; c < 3; ++c) {
          const double expected =
              reference(frame, view.width, view.height, x, y, c);
          const int off = int(std::abs(channel(word, c) - expected) + 0.5);
          worst = std::max(worst, off);
          ASSERT_LE(off, 1) << "at " << x << "," << y << " channel " << c;
        }
      }
    }
    EXPECT_LE(worst, 1);
  }
}

// The filter's fixed point written out plainly, pixel by pixel: weights in
// 32768ths (rounded, summing to one, each below one), each row filtered
// across in 64ths of a level, then down in 32nds, the high half of each
// product taken on its own, and held within the nearest four texels' range.
struct FixedTaps {
  int first;
  std::array<int, 4> weight;
};

FixedTaps fixedTaps(int i, int from, int to) {
  const double at = (i + 0.5) * from / to - 0.5, below = std::floor(at);
  const double t = at - below, t2 = t * t, t3 = t2 * t;
  const std::array w{-0.5 * t3 + t2 - 0.5 * t, 1.5 * t3 - 2.5 * t2 + 1,
                     -1.5 * t3 + 2 * t2 + 0.5 * t, 0.5 * t3 - 0.5 * t2};
  FixedTaps taps{int(below) - 1, {}};
  int sum = 0;
  for (size_t k = 0; k < 4; ++k) {
    taps.weight[k] = int(std::lround(w[k] * 32768));
    sum += taps.weight[k];
  }
  taps.weight[1] += 32768 - sum;
  for (int& weight : taps.weight) weight = std::min(weight, 32767);
  return taps;
}

uint32_t fixedPointPixel(const Frame& frame, int width, int height, int x,
                         int y) {
  const FixedTaps across = fixedTaps(x, frame.width, width);
  const FixedTaps down = fixedTaps(y, frame.height, height);
  const auto texel = [&](int i, int j, int c) {
    return channel(
        frame.fromTop(std::clamp(across.first + i, 0, frame.width - 1),
                      std::clamp(down.first + j, 0, frame.height - 1)),
        c);
  };
  uint32_t word = 0xff000000u;
  for (int c = 0; c < 3; ++c) {
    int sum = 0, low = 255, high = 0;
    for (int j = 0; j < 4; ++j) {
      int rowSum = 0;
      for (int i = 0; i < 4; ++i) {
        rowSum += texel(i, j, c) * across.weight[size_t(i)];
        if ((i == 1 || i == 2) && (j == 1 || j == 2)) {
          low = std::min(low, texel(i, j, c));
          high = std::max(high, texel(i, j, c));
        }
      }
      sum += ((rowSum + 256) >> 9) * down.weight[size_t(j)] >> 16;
    }
    const int level = int16_t(sum + 16) >> 5;
    word |= uint32_t(std::clamp(level, low, high)) << (8 * c);
  }
  return word;
}

// Random frames, views, parts of them and strides: each set of instructions
// makes every pixel exactly as the fixed point written out plainly does.
TEST(FrameScalerTest, EverySetOfInstructionsMakesThePlainFixedPointToTheBit) {
  struct Case {
    int fromWidth, fromHeight;
    PartOf part;                // the view's size, the part's corner in it
    int width, height, stride;  // the part's
  };
  std::vector<Case> cases{
      // The default frame in a 1280 x 1024 window: a part at an odd place,
      // and one reaching its last row and column.
      {775, 620, {1280, 1024, 333, 201}, 301, 67, 305},
      {775, 620, {1280, 1024, 1183, 1019}, 97, 5, 97},
  };
  std::mt19937 random(17);
  const auto below = [&](int n) { return int(random() % unsigned(n)); };
  for (int n = 0; n < 60; ++n) {
    // Up and down, tiny to mid-sized, whole views and parts.
    const int toWidth = 1 + below(90), toHeight = 1 + below(60);
    const int left = below(2) ? 0 : below(toWidth);
    const int top = below(2) ? 0 : below(toHeight);
    const int width = toWidth - left - below(toWidth - left);
    cases.push_back({1 + below(70),
                     1 + below(50),
                     {toWidth, toHeight, left, top},
                     width,
                     toHeight - top - below(toHeight - top),
                     width + below(4)});
  }
  for (const Instructions instructions :
       {Instructions::plain, Instructions::sse2, Instructions::avx2}) {
    FrameScaler scaler(instructions);  // one for all, as the view has
    for (const Case& test : cases) {
      SCOPED_TRACE(testing::Message()
                   << "instructions " << int(instructions) << ", "
                   << test.fromWidth << "x" << test.fromHeight << " to "
                   << test.part.width << "x" << test.part.height << ", "
                   << test.width << "x" << test.height << " at "
                   << test.part.left << "," << test.part.top);
      const Frame frame =
          randomFrame(test.fromWidth, test.fromHeight, unsigned(test.width));
      View piece(test.width, test.height, test.stride);
      scaler.scale(frame.words.data(), frame.width, frame.height, test.part,
                   piece.room());
      for (int y = 0; y < test.height; ++y) {
        for (int x = 0; x < test.width; ++x) {
          ASSERT_EQ(piece.at(x, y),
                    fixedPointPixel(frame, test.part.width, test.part.height,
                                    test.part.left + x, test.part.top + y))
              << "at " << x << "," << y;
        }
      }
    }
  }
}

TEST(FrameScalerTest, FlatColoursStayExact) {
  Frame frame{9, 7, std::vector<uint32_t>(63)};
  // Left of column 4 one colour, from it another: far from that edge both
  // must come out exactly, whatever the weights round to.
  for (int y = 0; y < 7; ++y) {
    for (int x = 0; x < 9; ++x) {
      frame.words[size_t(y) * 9 + x] =
          redBlueSwapped(x < 4 ? 0xff10e0a0u : 0xff00ff01u);
    }
  }
  const View view = scaled(frame, 23, 17);
  for (int y = 0; y < view.height; ++y) {
    for (int x = 0; x < view.width; ++x) {
      const double source = (x + 0.5) * 9 / 23 - 0.5;
      if (source < 1.9) {
        EXPECT_EQ(view.at(x, y), 0xff10e0a0u) << x << "," << y;
      } else if (source > 5.1) {
        EXPECT_EQ(view.at(x, y), 0xff00ff01u) << x << "," << y;
      }
    }
  }
}

// A grey step from 60 to 200 doubled in size: the filter brings it across
// in two pixels as steeply as Catmull-Rom does (bilinear: 95 and 165), and
// never goes below the dark side or above the bright one (unclamped
// Catmull-Rom would dip to about 50 and rise to about 210).
TEST(FrameScalerTest, AStepStaysSteepWithNoHalo) {
  Frame frame{8, 2, std::vector<uint32_t>(16)};
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 8; ++x) {
      const uint32_t grey = x < 4 ? 60 : 200;
      frame.words[size_t(y) * 8 + x] =
          0xff000000u | grey << 16 | grey << 8 | grey;
    }
  }
  const View view = scaled(frame, 16, 4);
  for (int y = 0; y < 4; ++y) {
    std::vector<int> row;
    for (int x = 0; x < 16; ++x) row.push_back(channel(view.at(x, y), 1));
    for (int x = 0; x < 7; ++x) EXPECT_EQ(row[size_t(x)], 60) << x;
    for (int x = 9; x < 16; ++x) EXPECT_EQ(row[size_t(x)], 200) << x;
    // Catmull-Rom at a quarter and three quarters: 60 + 140 * 0.203 and
    // 60 + 140 * 0.797.
    EXPECT_NEAR(row[7], 88, 1);
    EXPECT_NEAR(row[8], 172, 1);
  }
}

TEST(FrameScalerTest, AFrameOfTheViewsSizeIsCopiedUnchangedTopRowFirst) {
  const Frame frame = randomFrame(31, 17, 3);
  View view(31, 17, 40);
  std::fill(view.words.begin(), view.words.end(), 0x12345678u);
  FrameScaler().scale(frame.words.data(), 31, 17, view.room());
  for (int y = 0; y < 17; ++y) {
    for (int x = 0; x < 31; ++x) ASSERT_EQ(view.at(x, y), frame.fromTop(x, y));
    // Beyond the width, within the stride: not the view's, left alone.
    for (int x = 31; x < 40; ++x) ASSERT_EQ(view.at(x, y), 0x12345678u);
  }
}

TEST(FrameScalerTest, OneScalerFollowsChangesOfSize) {
  FrameScaler scaler;
  for (const auto& [from, to] :
       {std::pair{std::array{20, 10}, std::array{33, 21}},
        std::pair{std::array{13, 9}, std::array{33, 21}},
        std::pair{std::array{13, 9}, std::array{40, 15}}}) {
    const Frame frame = randomFrame(from[0], from[1], 11);
    View view(to[0], to[1]);
    scaler.scale(frame.words.data(), from[0], from[1], view.room());
    const View fresh = scaled(frame, to[0], to[1]);
    EXPECT_EQ(view.words, fresh.words)
        << from[0] << "x" << from[1] << " to " << to[0] << "x" << to[1];
  }
}

// The view paints the picture in rectangles, each scaled on its own into
// the window: together they must be the picture scaled whole, up to its
// last row and column, for scaled and for unscaled frames.
TEST(FrameScalerTest, EachPartIsThatPartOfTheWholePicture) {
  struct Part {
    int left, top, width, height;
  };
  const Part parts[] = {
      {0, 0, 1, 1},    {39, 22, 1, 1},  // corners
      {3, 5, 7, 1},    {0, 10, 40, 4},  // a row's piece, whole rows
      {21, 0, 19, 23}, {5, 5, 4, 4},    // whole columns, the middle
  };
  FrameScaler scaler;  // one for all parts, as the view has
  for (const auto& [from, to] :
       {std::pair{std::array{17, 11}, std::array{40, 23}},
        std::pair{std::array{40, 23}, std::array{40, 23}}}) {
    const Frame frame = randomFrame(from[0], from[1], 5);
    const View whole = scaled(frame, to[0], to[1]);
    for (const Part& part : parts) {
      SCOPED_TRACE(testing::Message() << from[0] << "x" << from[1] << " at "
                                      << part.left << "," << part.top);
      View piece(part.width, part.height, part.width + 3);
      scaler.scale(frame.words.data(), from[0], from[1],
                   {to[0], to[1], part.left, part.top}, piece.room());
      for (int y = 0; y < part.height; ++y) {
        for (int x = 0; x < part.width; ++x) {
          ASSERT_EQ(piece.at(x, y), whole.at(part.left + x, part.top + y));
        }
        for (int x = part.width; x < part.width + 3; ++x) {
          ASSERT_EQ(piece.at(x, y), 0u);  // beyond the part: left alone
        }
      }
    }
  }
}

TEST(FrameScalerTest, APartBeyondThePictureIsNotWritten) {
  const Frame frame = randomFrame(17, 11, 5);
  for (const std::array<int, 2> corner :
       {std::array{35, 0}, {0, 20}, {-1, 3}}) {
    View piece(6, 4);
    FrameScaler().scale(frame.words.data(), 17, 11,
                        {40, 23, corner[0], corner[1]}, piece.room());
    EXPECT_EQ(piece.words, std::vector<uint32_t>(piece.words.size(), 0u))
        << corner[0] << "," << corner[1];
  }
}

}  // namespace
