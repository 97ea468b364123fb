// SPDX-License-Identifier: GPL-2.0-or-later
// Where in the frame a sphere shows its night side: the renderer reads a
// body's night lights only there, since a software rasteriser reads a map
// for every pixel a program could use it in, lit or not.
#pragma once

#include <glm/glm.hpp>

namespace engine::gl {

// A rectangle of a frame's pixels: columns x0 to x1 - 1 and rows y0 to
// y1 - 1, rows counted from the bottom as OpenGL counts them.
struct PixelBox {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
  int pixels() const { return empty() ? 0 : (x1 - x0) * (y1 - y0); }
};

// The pixels of a frame of `width` x `height` seen through `projection`
// (the eye at the origin of view space) in which a sphere at `centre` of
// `radius` shows a point of its surface that faces a light at `light` by
// less than `facing` (the cosine between its normal and the way to the
// light from that point), with the pixels its edge covers past its limb.
// It may hold a few pixels more, never fewer.
PixelBox facingAwayPart(const glm::dvec3& centre, double radius,
                        const glm::dvec3& light, double facing,
                        const glm::dmat4& projection, int width, int height);

}  // namespace engine::gl
