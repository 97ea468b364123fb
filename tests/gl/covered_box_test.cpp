// SPDX-License-Identifier: GPL-2.0-or-later
// The box of the frame a sphere covers whole, against every pixel's ray
// cast as the sphere program casts it.
#include "engine/gl/covered_box.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

namespace {

using engine::gl::around;
using engine::gl::coveredBox;
using engine::gl::mayShowIn;
using engine::gl::PixelBox;

constexpr int kWidth = 320, kHeight = 240;
constexpr double kMargin = 2;
const glm::dmat4 kProjection =
    glm::perspective(glm::radians(50.0), double(kWidth) / kHeight, 0.1, 1e4);

glm::dvec3 rayThrough(double x, double y) {
  const glm::dvec4 far =
      glm::inverse(kProjection) *
      glm::dvec4(x / kWidth * 2 - 1, y / kHeight * 2 - 1, 1, 1);
  return glm::normalize(glm::dvec3(far) / far.w);
}

// How many pixels inside the sphere's limb the ray through a pixel's
// centre passes: its coverage is whole from half a pixel on.
double pixelsInside(const glm::dvec3& centre, double radius, int x, int y) {
  const double pixel = 2 * std::tan(glm::radians(25.0)) / kHeight;
  const glm::dvec3 ray = rayThrough(x + 0.5, y + 0.5);
  const double along = glm::dot(centre, ray);
  if (along <= 0) return -1;
  const double miss = glm::length(ray * along - centre);
  return (radius - miss) / (pixel * along);
}

TEST(CoveredBoxTest, EveryPixelOfTheBoxIsCoveredWholeAndTheBoxFillsTheDisc) {
  const struct {
    const char* title;
    glm::dvec3 centre;
    double radius;
    double fills;  // at least this share of the pixels it covers whole
  } kCases[] = {
      // A square in a circle fills 2 / pi of it, less its margins.
      {"ahead, large", {0, 0, -10}, 3, 0.55},
      // A square about the centre, as wide as the ellipse is narrow.
      {"towards a corner, drawn out by the perspective",
       {-3.2, 2.1, -8},
       1,
       0.45},
      {"partly out of the frame", {4.5, 0, -6}, 2, 0.45},
      {"small", {0.4, -0.3, -20}, 0.5, 0.2},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.title);
    const PixelBox box =
        coveredBox(c.centre, c.radius, kProjection, kWidth, kHeight, kMargin);
    ASSERT_FALSE(box.empty());
    EXPECT_GE(box.x0, 0);
    EXPECT_GE(box.y0, 0);
    EXPECT_LE(box.x1, kWidth);
    EXPECT_LE(box.y1, kHeight);
    int whole = 0;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const double inside = pixelsInside(c.centre, c.radius, x, y);
        whole += inside >= 0.5;
        if (x >= box.x0 && x < box.x1 && y >= box.y0 && y < box.y1) {
          ASSERT_GE(inside, kMargin) << x << ", " << y;
        }
      }
    }
    EXPECT_GT(box.pixels(), c.fills * whole);
  }
}

TEST(CoveredBoxTest, NoBoxForASphereBehindAroundOrTooSmall) {
  const struct {
    const char* title;
    glm::dvec3 centre;
    double radius;
  } kCases[] = {
      {"behind the eye", {0, 0, 10}, 3},
      {"around the eye", {0, 0, -1}, 3},
      {"within its margin", {0, 0, -100}, 0.05},
      {"out of the frame", {40, 0, -10}, 3},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.title);
    EXPECT_TRUE(
        coveredBox(c.centre, c.radius, kProjection, kWidth, kHeight, kMargin)
            .empty());
  }
}

TEST(CoveredBoxTest, TheFrameAroundABoxHoldsEveryOtherPixelOnce) {
  const PixelBox box{40, 30, 200, 90};
  std::vector<int> held(size_t(kWidth) * kHeight, 0);
  for (const PixelBox& part : around(box, kWidth, kHeight)) {
    for (int y = part.y0; y < part.y1; ++y) {
      for (int x = part.x0; x < part.x1; ++x) ++held[size_t(y) * kWidth + x];
    }
  }
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const bool inBox = x >= box.x0 && x < box.x1 && y >= box.y0 && y < box.y1;
      ASSERT_EQ(held[size_t(y) * kWidth + x], inBox ? 0 : 1) << x << ", " << y;
    }
  }
}

// A square of the sky's faces against parts of the frame: every part it
// shows in keeps it, and one wholly beside or behind the eye drops it.
TEST(CoveredBoxTest, AFaceIsDrawnInEveryPartItShowsIn) {
  using Square = std::array<glm::dvec3, 4>;
  // Across the centre of the view, some 40 pixels wide.
  const Square ahead{{{-1, -1, -10}, {1, -1, -10}, {1, 1, -10}, {-1, 1, -10}}};
  // A floor from behind the eye to before it, below the centre.
  const Square floor{{{-5, -1, 5}, {5, -1, 5}, {5, -1, -5}, {-5, -1, -5}}};
  const Square behind{{{-1, -1, 10}, {1, -1, 10}, {1, 1, 10}, {-1, 1, 10}}};
  const struct {
    const char* title;
    Square square;
    PixelBox part;
    bool shows;
  } kCases[] = {
      {"ahead, the whole frame", ahead, {0, 0, kWidth, kHeight}, true},
      {"ahead, a part round its corner", ahead, {170, 130, 200, 160}, true},
      {"ahead, the columns to its left", ahead, {0, 0, 130, kHeight}, false},
      {"ahead, the columns to its right",
       ahead,
       {190, 0, kWidth, kHeight},
       false},
      {"ahead, the rows below it", ahead, {0, 0, kWidth, 90}, false},
      {"ahead, the rows above it", ahead, {0, 150, kWidth, kHeight}, false},
      {"from behind the eye, the rows below", floor, {0, 0, kWidth, 100}, true},
      {"from behind the eye, a corner", floor, {0, 0, 10, 10}, true},
      {"behind the eye", behind, {0, 0, kWidth, kHeight}, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.title);
    std::array<glm::dvec4, 4> clip;
    for (size_t k = 0; k < clip.size(); ++k) {
      clip[k] = kProjection * glm::dvec4(c.square[k], 1.0);
    }
    EXPECT_EQ(mayShowIn(clip, c.part, kWidth, kHeight), c.shows);
  }
}

}  // namespace
