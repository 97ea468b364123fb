// SPDX-License-Identifier: GPL-2.0-or-later
// What the renderer reads off a world's meshes: here, how small a sky's
// texels look from its centre.
#include "engine/gl/shapes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::gl::Primitive;
using engine::gl::Vertex;
using engine::gl::World;

// The face of a cube of half-side 1 around the origin at z = 1, mapped
// corner to corner, as two triangles.
World cubeFace() {
  World world;
  for (const float y : {-1.0f, 1.0f}) {
    for (const float x : {-1.0f, 1.0f}) {
      world.vertices.push_back(
          {{x, y, 1}, {0, 0, -1}, {(x + 1) / 2, (1 - y) / 2}});
    }
  }
  world.indices = {0, 1, 3, 0, 3, 2};
  Primitive face;
  face.levels[0] = {0, 6};
  world.primitives.push_back(face);
  return world;
}

// Seen from the centre, a face's texels are smallest at its corners: the
// angle between the rays through a corner texel's centre and its
// neighbour's along an edge.
TEST(ShapesTest, ASkysFinestTexelIsTheOneAtAFacesCorner) {
  const World world = cubeFace();
  for (const int side : {256, 448, 2048}) {
    SCOPED_TRACE(side);
    const double step = 2.0 / side;
    const double corner = 1 - step / 2, next = corner - step;
    const double cosine = (corner * next + corner * corner + 1) /
                          std::sqrt((2 * corner * corner + 1) *
                                    (next * next + corner * corner + 1));
    const double expected = std::acos(cosine);
    EXPECT_NEAR(
        engine::gl::finestTexelAngle(world, world.primitives[0], side, side),
        expected, expected * 0.02);
  }
  Primitive points = world.primitives[0];
  points.points = true;
  EXPECT_EQ(engine::gl::finestTexelAngle(world, points, 448, 448), 0);
}

}  // namespace
