// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/gl/night_side.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::gl {

namespace {

// Points taken on each circle that bounds the part. The box is exact at
// the circles' crossings and their samples; between two samples an arc
// bulges out by less than a thousandth of the sphere's radius in pixels.
constexpr int kSamples = 256;
// Pixels around the part: the edge's coverage past the limb (under a pixel
// and a half) and the rounding of the corners to whole pixels.
constexpr int kMargin = 2;

// Two unit vectors square to the unit vector `axis` and to each other.
void squareTo(const glm::dvec3& axis, glm::dvec3& u, glm::dvec3& v) {
  const glm::dvec3 other =
      std::abs(axis.x) < 0.9 ? glm::dvec3(1, 0, 0) : glm::dvec3(0, 1, 0);
  u = glm::normalize(glm::cross(axis, other));
  v = glm::cross(axis, u);
}

// The box round the points of a sphere's surface it is given.
class Outline {
 public:
  Outline(const glm::dvec3& centre, double radius, const glm::dmat4& projection,
          int width, int height)
      : centre_(centre),
        radius_(radius),
        projection_(projection),
        width_(width),
        height_(height) {}

  // Takes the point of the surface with this normal.
  void take(const glm::dvec3& normal) {
    const glm::dvec4 clip =
        projection_ * glm::dvec4(centre_ + radius_ * normal, 1);
    if (clip.w <= 1e-9 * radius_) {
      behindTheEye_ = true;
      return;
    }
    const double x = (clip.x / clip.w * 0.5 + 0.5) * width_;
    const double y = (clip.y / clip.w * 0.5 + 0.5) * height_;
    low_ = glm::min(low_, glm::dvec2(x, y));
    high_ = glm::max(high_, glm::dvec2(x, y));
    taken_ = true;
  }

  // Takes the points of the circle of normals whose cosine with `axis` is
  // `cosine`, where `keep` says so.
  template <typename Keep>
  void takeCircle(const glm::dvec3& axis, double cosine, Keep keep) {
    glm::dvec3 u, v;
    squareTo(axis, u, v);
    const double sine = std::sqrt(std::max(0.0, 1 - cosine * cosine));
    for (int i = 0; i < kSamples; ++i) {
      const double angle = 2 * M_PI * i / kSamples;
      const glm::dvec3 normal =
          cosine * axis + sine * (std::cos(angle) * u + std::sin(angle) * v);
      if (keep(normal)) take(normal);
    }
  }

  PixelBox box() const {
    if (behindTheEye_) return {0, 0, width_, height_};
    if (!taken_) return {};
    return {std::max(0, int(std::floor(low_.x)) - kMargin),
            std::max(0, int(std::floor(low_.y)) - kMargin),
            std::min(width_, int(std::ceil(high_.x)) + kMargin),
            std::min(height_, int(std::ceil(high_.y)) + kMargin)};
  }

 private:
  glm::dvec3 centre_;
  double radius_;
  glm::dmat4 projection_;
  int width_, height_;
  glm::dvec2 low_{std::numeric_limits<double>::max()};
  glm::dvec2 high_{std::numeric_limits<double>::lowest()};
  bool taken_ = false;
  bool behindTheEye_ = false;
};

// The unit vectors whose cosine with the unit vector `a` is `p` and with
// the unit vector `b` is `q`: where two circles on the sphere cross.
int crossings(const glm::dvec3& a, double p, const glm::dvec3& b, double q,
              glm::dvec3 (&out)[2]) {
  const double k = glm::dot(a, b);
  const double apart = 1 - k * k;  // the square of |a x b|
  if (apart < 1e-12) return 0;
  const glm::dvec3 inPlane = (p - q * k) / apart * a + (q - p * k) / apart * b;
  const double rest = 1 - glm::dot(inPlane, inPlane);
  if (rest < 0) return 0;
  const glm::dvec3 across = glm::cross(a, b) * std::sqrt(rest / apart);
  out[0] = inPlane + across;
  out[1] = inPlane - across;
  return 2;
}

}  // namespace

PixelBox facingAwayPart(const glm::dvec3& centre, double radius,
                        const glm::dvec3& light, double facing,
                        const glm::dmat4& projection, int width, int height) {
  const PixelBox whole{0, 0, width, height};
  const double distance = glm::length(centre);
  const double lightDistance = glm::length(light - centre);
  // Seen from inside, or lit from so near that the way to the light turns
  // far across the surface: anywhere.
  if (distance <= radius * 1.001 || lightDistance <= radius * 2) return whole;
  const glm::dvec3 toLight = (light - centre) / lightDistance;
  // From any point of the surface the light stands within this angle of
  // where it stands from the centre, so a normal's cosine with the way to
  // it differs by no more than this.
  const double turn = std::asin(radius / lightDistance);
  const double below = facing + turn;
  const glm::dvec3 toEye = -centre / distance;
  const double limb = radius / distance;  // a normal's cosine with toEye there
  Outline outline(centre, radius, projection, width, height);
  // The part seen is bounded by the circle where the surface turns away by
  // `below`, as far as it is seen, and by the limb, as far as it turns away.
  const auto seen = [&](const glm::dvec3& n) {
    return glm::dot(n, toEye) >= limb;
  };
  const auto away = [&](const glm::dvec3& n) {
    return glm::dot(n, toLight) <= below;
  };
  if (std::abs(below) < 1) outline.takeCircle(toLight, below, seen);
  outline.takeCircle(toEye, limb, away);
  glm::dvec3 crossing[2];
  for (int i = 0; i < crossings(toLight, below, toEye, limb, crossing); ++i) {
    outline.take(crossing[i]);
  }
  return outline.box();
}

}  // namespace engine::gl
