// SPDX-License-Identifier: GPL-2.0-or-later
// What the renderer reads off a world's meshes: here, how small a sky's
// texels look from its centre, and whether a sky closes around it.
#include "engine/gl/shapes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::gl::Mesh;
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

// A cube of half-side 1 about `centre`, a primitive a face as a sky has
// them, its faces' corners shared by position only; `faces` of its six.
World cube(glm::vec3 centre, int faces) {
  World world;
  const glm::vec3 axes[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int f = 0; f < faces; ++f) {
    const glm::vec3 out = axes[f / 2] * (f % 2 ? -1.0f : 1.0f);
    const glm::vec3 u = axes[(f / 2 + 1) % 3], v = glm::cross(out, u);
    Primitive face;
    face.baseVertex = int32_t(world.vertices.size());
    face.levels[0] = {uint32_t(world.indices.size()), 6};
    for (const float b : {-1.0f, 1.0f}) {
      for (const float a : {-1.0f, 1.0f}) {
        world.vertices.push_back({centre + out + a * u + b * v, -out, {}});
      }
    }
    world.indices.insert(world.indices.end(), {0, 1, 3, 0, 3, 2});
    world.primitives.push_back(face);
  }
  return world;
}

Mesh wholeOf(const World& world) {
  return {0, uint32_t(world.primitives.size()), std::sqrt(3.0f)};
}

TEST(ShapesTest, ASkyClosesAroundItsCentreOnlyWhenItLeavesNoGap) {
  EXPECT_TRUE(engine::gl::closesAround(cube({0, 0, 0}, 6),
                                       wholeOf(cube({0, 0, 0}, 6))));
  const struct {
    const char* title;
    World world;
  } kOpen[] = {
      {"a face missing", cube({0, 0, 0}, 5)},
      {"the centre outside it", cube({3, 0, 0}, 6)},
      {"the centre on a face", cube({0, 0, 1}, 6)},
  };
  for (const auto& c : kOpen) {
    SCOPED_TRACE(c.title);
    EXPECT_FALSE(engine::gl::closesAround(c.world, wholeOf(c.world)));
  }
  // A face split in two along its middle meets its neighbours' edges in
  // the middle: a rasteriser may leave a crack there.
  World split = cube({0, 0, 0}, 6);
  Primitive& face = split.primitives[0];
  const glm::vec3 a = split.vertices[size_t(face.baseVertex)].position;
  const glm::vec3 b = split.vertices[size_t(face.baseVertex) + 1].position;
  const glm::vec3 c = split.vertices[size_t(face.baseVertex) + 2].position;
  const glm::vec3 d = split.vertices[size_t(face.baseVertex) + 3].position;
  face.baseVertex = int32_t(split.vertices.size());
  face.levels[0] = {uint32_t(split.indices.size()), 12};
  for (const glm::vec3& at : {a, (a + b) / 2.0f, b, c, (c + d) / 2.0f, d}) {
    split.vertices.push_back({at, {}, {}});
  }
  split.indices.insert(split.indices.end(),
                       {0, 1, 4, 0, 4, 3, 1, 2, 5, 1, 5, 4});
  EXPECT_FALSE(engine::gl::closesAround(split, wholeOf(split)));
  // Points have no surface.
  World points = cube({0, 0, 0}, 6);
  for (Primitive& p : points.primitives) p.points = true;
  EXPECT_FALSE(engine::gl::closesAround(points, wholeOf(points)));
}

}  // namespace

namespace {

// A latitude-longitude sphere of radius 2 about z, v = 0 at its north pole,
// its vertices shared by the triangles around them as exported meshes
// share them; `east` is the way u grows.
World indexedSphere(float east) {
  constexpr int kRows = 12, kColumns = 16;
  constexpr float kPi = 3.14159265f;
  World world;
  for (int row = 0; row <= kRows; ++row) {
    for (int column = 0; column <= kColumns; ++column) {
      const glm::vec2 uv(float(column) / kColumns, float(row) / kRows);
      const float polar = kPi * uv.y, around = east * 2 * kPi * uv.x;
      const glm::vec3 out(std::sin(polar) * std::cos(around),
                          std::sin(polar) * std::sin(around), std::cos(polar));
      world.vertices.push_back({2.0f * out, out, uv});
    }
  }
  for (uint32_t row = 0; row < kRows; ++row) {
    for (uint32_t column = 0; column < kColumns; ++column) {
      const uint32_t corner = row * (kColumns + 1) + column;
      const uint32_t below = corner + kColumns + 1;
      world.indices.insert(world.indices.end(), {corner, below, corner + 1,
                                                 corner + 1, below, below + 1});
    }
  }
  Primitive sphere;
  sphere.levels[0] = {0, uint32_t(world.indices.size())};
  world.primitives.push_back(sphere);
  return world;
}

}  // namespace

// Every vertex counts, however many triangles share it: one vertex off the
// sphere or off its map, wherever it lies, and the mesh is not a sphere.
TEST(ShapesTest, ASphereIsRecognisedOnlyWhenEveryVertexLiesOnItAndItsMap) {
  for (const float east : {1.0f, -1.0f}) {
    const World world = indexedSphere(east);
    const auto shape = engine::gl::sphereShapeOf(world, world.primitives[0]);
    ASSERT_TRUE(shape.has_value()) << east;
    EXPECT_NEAR(shape->radius, 2.0f, 1e-5f);
    EXPECT_NEAR(shape->north.z, 1.0f, 1e-5f);
  }
  struct Fault {
    const char* what;
    size_t vertex;  // near the north, on the equator, at the seam
    void (*apply)(Vertex&);
  };
  const Fault faults[] = {
      {"off the sphere", 20, [](Vertex& v) { v.position *= 0.98f; }},
      {"off the sphere", 110, [](Vertex& v) { v.position *= 0.98f; }},
      {"v off the map", 110, [](Vertex& v) { v.uv.y += 0.02f; }},
      {"u off the map", 110, [](Vertex& v) { v.uv.x += 0.02f; }},
      {"u off the map", 203, [](Vertex& v) { v.uv.x += 0.02f; }},
      {"v off the map", 203, [](Vertex& v) { v.uv.y -= 0.02f; }},
  };
  for (const Fault& fault : faults) {
    World world = indexedSphere(1.0f);
    ASSERT_LT(fault.vertex, world.vertices.size());
    fault.apply(world.vertices[fault.vertex]);
    EXPECT_FALSE(engine::gl::sphereShapeOf(world, world.primitives[0]))
        << fault.what << " at " << fault.vertex;
  }
}
