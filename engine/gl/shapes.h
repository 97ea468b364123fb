// SPDX-License-Identifier: GPL-2.0-or-later
// What the renderer recognises in a world's meshes so it can draw them
// exactly: spheres with a latitude-longitude map, which it ray-casts, and
// flat rings whose texture runs across them, whose edges it draws as true
// circles. Any other mesh is drawn as its triangles.
#pragma once

#include <optional>

#include "engine/gl/world.h"

namespace engine::gl {

// A sphere about the mesh's origin whose map is equirectangular: v runs
// from 0 at `north` to 1 at the south pole, u grows by 1 once round
// eastwards (east = north x zero), and is `startU` along `zero`.
struct SphereShape {
  float radius = 0;
  glm::vec3 north{0, 0, 1}, zero{1, 0, 0}, east{0, 1, 0};
  float startU = 0;
};

// A flat ring about the origin in the mesh's xy plane, u running from its
// inner to its outer edge, made of `sides` straight pieces.
struct RingShape {
  float inner = 0, outer = 0;
  int sides = 0;
};

// A flat rectangle in the mesh's xy plane whose texture coordinates are an
// affine function of x and y: u = dot(u, (x, y, 1)), likewise v. A
// billboard's picture is one.
struct FlatShape {
  glm::vec3 u{0}, v{0};
  glm::vec2 low{0}, high{0};  // its corners
};

std::optional<SphereShape> sphereShapeOf(const World& world,
                                         const Primitive& primitive);
std::optional<RingShape> ringShapeOf(const World& world,
                                     const Primitive& primitive);
std::optional<FlatShape> flatShapeOf(const World& world,
                                     const Primitive& primitive);

// The smallest angle (in radians) that one texel of a map of `width` x
// `height` texels spans on the primitive, seen from the mesh's origin, in
// any direction at any of its corners: where a triangle's texels look
// smallest from a point inside a sky around it. 0 when unknown.
float finestTexelAngle(const World& world, const Primitive& primitive,
                       int width, int height);

// Whether a mesh's triangles close around its origin, so that drawn around
// an eye there they cover every pixel of any view: each edge is shared by
// two triangles (by the positions of its ends, so the rasteriser leaves no
// crack between them), together they turn once around the origin (their
// solid angles add up to the whole sphere), and none passes within a
// hundredth of the mesh's radius of it. Point lists and triangles of no
// area do not count.
bool closesAround(const World& world, const Mesh& mesh);

}  // namespace engine::gl
