// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/gl/covered_box.h"

#include <algorithm>
#include <cmath>

namespace engine::gl {

namespace {

// Halvings of the square's side: far finer than a pixel.
constexpr int kSteps = 24;

}  // namespace

PixelBox coveredBox(const glm::dvec3& centre, double radius,
                    const glm::dmat4& projection, int width, int height,
                    double margin) {
  const double distance = glm::length(centre);
  if (centre.z >= 0 || distance <= radius) return {};
  // A ray shows the sphere whole while it stays this far inside the cone
  // of rays that touch it: its angle to the centre below `inside`.
  const double tanX = 1 / projection[0][0], tanY = 1 / projection[1][1];
  const double pixel = std::min(2 * tanX / width, 2 * tanY / height);
  const double inside = std::asin(radius / distance) - margin * pixel;
  if (inside <= 0) return {};
  const double cosInside = std::cos(inside);
  const glm::dvec3 towards = centre / distance;
  const auto shown = [&](double x, double y) {
    const glm::dvec3 ray((2 * x / width - 1) * tanX,
                         (2 * y / height - 1) * tanY, -1);
    return glm::dot(glm::normalize(ray), towards) > cosInside;
  };
  const double x = (centre.x / -centre.z / tanX + 1) / 2 * width;
  const double y = (centre.y / -centre.z / tanY + 1) / 2 * height;
  // The shown part is convex, so a square whose corners it holds lies in it
  // whole. The widest such square, by halving.
  const auto holds = [&](double half) {
    return shown(x - half, y - half) && shown(x + half, y - half) &&
           shown(x - half, y + half) && shown(x + half, y + half);
  };
  if (!holds(0)) return {};
  double low = 0, high = double(std::max(width, height));
  for (int step = 0; step < kSteps; ++step) {
    const double half = (low + high) / 2;
    (holds(half) ? low : high) = half;
  }
  const PixelBox box{std::max(0, int(std::ceil(x - low))),
                     std::max(0, int(std::ceil(y - low))),
                     std::min(width, int(std::floor(x + low))),
                     std::min(height, int(std::floor(y + low)))};
  return box.empty() ? PixelBox() : box;
}

std::array<PixelBox, 4> around(const PixelBox& box, int width, int height) {
  return {PixelBox{0, 0, width, box.y0}, PixelBox{0, box.y1, width, height},
          PixelBox{0, box.y0, box.x0, box.y1},
          PixelBox{box.x1, box.y0, width, box.y1}};
}

bool mayShowIn(std::span<const glm::dvec4> clip, const PixelBox& part,
               int width, int height) {
  const glm::dvec2 low(2.0 * part.x0 / width - 1, 2.0 * part.y0 / height - 1);
  const glm::dvec2 high(2.0 * part.x1 / width - 1, 2.0 * part.y1 / height - 1);
  bool left = true, right = true, below = true, above = true, behind = true;
  for (const glm::dvec4& at : clip) {
    left = left && at.x < low.x * at.w;
    right = right && at.x > high.x * at.w;
    below = below && at.y < low.y * at.w;
    above = above && at.y > high.y * at.w;
    behind = behind && at.w <= 0;
  }
  return !(left || right || below || above || behind);
}

}  // namespace engine::gl
