// SPDX-License-Identifier: GPL-2.0-or-later
#include "world/globe_painter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "world/sampling.h"
#include "world/vectors.h"

namespace world {

namespace {

// Draws a sphere and its optional ring by working out what lies along the line of sight at nine
// points in each pixel. paintGlobe makes one sampler per call, keeps to a box around the globe and
// lays each pixel's average over what the picture already holds. The sampler turns the view's
// angles into three axes once, then answers each point on its own. Colours travel with their alpha
// kept apart, so blending and averaging multiply by it and divide it out again.
constexpr double kPi = std::numbers::pi;

Colour over(const Colour& top, const Colour& below) {
  const double a = top.a + below.a * (1 - top.a);
  // Two clear colours leave nothing to blend, and dividing by a zero alpha would give NaN.
  if (a <= 0) return {};
  auto blend = [&](double t, double b) {
    return (t * top.a + b * below.a * (1 - top.a)) / a;
  };
  return {blend(top.r, below.r), blend(top.g, below.g), blend(top.b, below.b),
          a};
}

Colour shaded(Colour c, double light) {
  c.r *= light;
  c.g *= light;
  c.b *= light;
  return c;
}

class GlobeSampler {
 public:
  GlobeSampler(const QImage& map, const GlobeView& view, const QImage* clouds,
               const std::optional<GlobeRing>& ring)
      : map_(map), view_(view), clouds_(clouds), ring_(ring) {
    north_ = {std::sin(view.tilt) * std::cos(view.lean),
              std::cos(view.tilt) * std::cos(view.lean), std::sin(view.lean)};
    // The z axis less its part along north, so longitude zero faces the viewer before any turn.
    // With no tilt or lean, north is (0, 1, 0), this is (0, 0, 1) and east is (1, 0, 0).
    zero_ = normalised({-north_[2] * north_[0], -north_[2] * north_[1],
                        1 - north_[2] * north_[2]});
    east_ = cross(north_, zero_);
  }

  // What the view shows at (x, y) in globe radii from the centre, y up.
  Colour at(double x, double y) const {
    const double d2 = x * x + y * y;
    Colour surface;
    double surfaceDepth = -2;
    if (d2 < 1) {
      surfaceDepth = std::sqrt(1 - d2);
      surface = surfaceAt({x, y, surfaceDepth});
    }
    // Seen edge on, the ring has no thickness to show, and the division below would blow up.
    if (!ring_ || std::abs(north_[2]) < 1e-6) return surface;
    // The ring plane through the centre, seen along -z.
    const double z = -(x * north_[0] + y * north_[1]) / north_[2];
    // With a lean of 30 degrees north is (0, 0.87, 0.5), so the point (0, 1) meets the plane at z
    // = -1.73, behind the globe and 2 radii out.
    const double r = std::sqrt(x * x + y * y + z * z);
    if (r < ring_->inner || r > ring_->outer) return surface;
    const Colour ring = shaded(
        sampleMap(*ring_->profile,
                  (r - ring_->inner) / (ring_->outer - ring_->inner), 0.5),
        0.95);
    return z > surfaceDepth ? over(ring, surface) : over(surface, ring);
  }

 private:
  Colour surfaceAt(const Vector& normal) const {
    const double latitude =
        std::asin(std::clamp(dot(normal, north_), -1.0, 1.0));
    const double longitude =
        std::atan2(dot(normal, east_), dot(normal, zero_)) + view_.turn;
    // fmod keeps its dividend's sign; the extra 4 keeps u from going negative for turns of up to
    // four circles backwards. Longitude zero falls on the map's middle.
    const double u = std::fmod(longitude / (2 * kPi) + 0.5 + 4, 1.0);
    const double v = 0.5 - latitude / kPi;
    Colour c = sampleMap(map_, u, v);
    c.a = 1;
    if (clouds_) c = over(sampleMap(*clouds_, u, v), c);
    if (!view_.light) return shaded(c, 0.7 + 0.3 * normal[2]);
    const double sun = std::max(0.0, dot(normal, normalised(*view_.light)));
    return shaded(c, 0.04 + 1.05 * sun);
  }

  const QImage& map_;
  const GlobeView& view_;
  const QImage* clouds_;
  const std::optional<GlobeRing>& ring_;
  Vector north_, zero_, east_;
};

}  // namespace

void paintGlobe(QImage& picture, const QImage& map, const GlobeView& view,
                const QImage* clouds, const std::optional<GlobeRing>& ring) {
  const GlobeSampler sampler(map, view, clouds, ring);
  const double reach = view.radius * (ring ? ring->outer : 1.0) + 1;
  const int left = std::max(0, int(view.centre.x() - reach));
  const int right = std::min(picture.width() - 1, int(view.centre.x() + reach));
  const int top = std::max(0, int(view.centre.y() - reach));
  const int bottom =
      std::min(picture.height() - 1, int(view.centre.y() + reach));
  for (int row = top; row <= bottom; ++row) {
    for (int column = left; column <= right; ++column) {
      Colour sum;
      for (int sy = 0; sy < 3; ++sy) {
        for (int sx = 0; sx < 3; ++sx) {
          const double x =
              (column + (sx + 0.5) / 3 - view.centre.x()) / view.radius;
          const double y =
              (view.centre.y() - row - (sy + 0.5) / 3) / view.radius;
          const Colour c = sampler.at(x, y);
          // Weighted by alpha, so that samples beside the globe do not darken its rim: three
          // opaque samples of nine give their own mean colour at alpha 1/3.
          sum.r += c.r * c.a;
          sum.g += c.g * c.a;
          sum.b += c.b * c.a;
          sum.a += c.a;
        }
      }
      if (sum.a <= 0) continue;
      const Colour covered{sum.r / sum.a, sum.g / sum.a, sum.b / sum.a,
                           sum.a / 9};
      const Colour result = over(covered, colourOf(picture.pixel(column, row)));
      auto byte = [](double value) {
        return std::clamp(int(std::lround(value * 255)), 0, 255);
      };
      picture.setPixel(column, row,
                       qRgba(byte(result.r), byte(result.g), byte(result.b),
                             byte(result.a)));
    }
  }
}

}  // namespace world
