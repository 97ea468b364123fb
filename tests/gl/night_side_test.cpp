// SPDX-License-Identifier: GPL-2.0-or-later
// The part of the frame where a sphere shows its night side, against every
// pixel's ray cast as the sphere program casts it.
#include "engine/gl/night_side.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

namespace {

using engine::gl::facingAwayPart;
using engine::gl::PixelBox;

constexpr int kWidth = 320, kHeight = 240;
constexpr double kFacing = 0.1;
const glm::dmat4 kProjection =
    glm::perspective(glm::radians(50.0), double(kWidth) / kHeight, 0.1, 1e4);

// The box round the pixels whose ray meets the sphere, or passes it within
// the pixel and a half its edge covers (showing its limb), where the
// surface faces the light by less than kFacing.
PixelBox castPart(const glm::dvec3& centre, double radius,
                  const glm::dvec3& light) {
  const glm::dmat4 unproject = glm::inverse(kProjection);
  const double pixel = 2 * std::tan(glm::radians(25.0)) / kHeight;
  PixelBox box{kWidth, kHeight, 0, 0};
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const glm::dvec4 far =
          unproject * glm::dvec4((x + 0.5) / kWidth * 2 - 1,
                                 (y + 0.5) / kHeight * 2 - 1, 1, 1);
      const glm::dvec3 ray = glm::normalize(glm::dvec3(far) / far.w);
      const double along = glm::dot(centre, ray);
      const double miss = glm::length(ray * along - centre);
      if (along <= 0 || miss > radius + 1.5 * pixel * along) continue;
      const double touched = std::min(miss, radius * 0.99999);
      const glm::dvec3 hit =
          ray * (along - std::sqrt(radius * radius - touched * touched));
      const glm::dvec3 normal = (hit - centre) / radius;
      if (glm::dot(normal, glm::normalize(light - hit)) >= kFacing) continue;
      box = {std::min(box.x0, x), std::min(box.y0, y), std::max(box.x1, x + 1),
             std::max(box.y1, y + 1)};
    }
  }
  return box;
}

struct Case {
  const char* name;
  glm::dvec3 centre;
  double radius;
  glm::dvec3 light;
  // How many pixels more the box may hold on a side: from a light near by
  // the way to it turns across the surface, and the box allows for that.
  int slack = 4;
};

TEST(NightSideTest, HoldsEveryNightPixelAndLittleMore) {
  const Case cases[] = {
      {"half lit from the right", {0, 0, -10}, 2, {1000, 0, -10}},
      {"a crescent, lit from behind", {0, 0, -10}, 2, {300, 100, -1000}},
      {"gibbous, lit from above and behind the eye",
       {1, -0.5, -8},
       1.5,
       {-200, 900, 600}},
      {"near the frame's corner", {-4.5, 3, -9}, 1.2, {0, -1000, -9}},
      {"lit from near by", {0, 0, -10}, 2, {9, 0, -10}, 16},
      {"large and near", {0.5, 0, -3.2}, 3, {-600, 200, -400}},
      {"all night, lit from far behind", {0, 0, -10}, 2, {0, 0, -5000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PixelBox cast = castPart(c.centre, c.radius, c.light);
    const PixelBox box = facingAwayPart(c.centre, c.radius, c.light, kFacing,
                                        kProjection, kWidth, kHeight);
    ASSERT_FALSE(cast.empty());
    EXPECT_LE(box.x0, cast.x0);
    EXPECT_LE(box.y0, cast.y0);
    EXPECT_GE(box.x1, cast.x1);
    EXPECT_GE(box.y1, cast.y1);
    EXPECT_GE(box.x0, cast.x0 - c.slack);
    EXPECT_GE(box.y0, cast.y0 - c.slack);
    EXPECT_LE(box.x1, cast.x1 + c.slack);
    EXPECT_LE(box.y1, cast.y1 + c.slack);
  }
}

TEST(NightSideTest, ASphereSeenOnItsDaySideShowsNoNight) {
  const glm::dvec3 centre(0.5, 0.2, -10);
  const glm::dvec3 behindTheEye(20, 10, 1000);
  ASSERT_TRUE(castPart(centre, 2, behindTheEye).empty());
  EXPECT_TRUE(facingAwayPart(centre, 2, behindTheEye, kFacing, kProjection,
                             kWidth, kHeight)
                  .empty());
}

}  // namespace
