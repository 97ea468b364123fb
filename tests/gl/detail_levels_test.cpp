// SPDX-License-Identifier: GPL-2.0-or-later
// The coarser meshes drawn for bodies seen small.
#include "engine/gl/detail_levels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

using engine::gl::Vertex;

// A UV sphere of radius 1 like the worlds' own: rows of vertices from pole
// to pole, the seam's column doubled with u 0 and 1.
struct Sphere {
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;
};

Sphere uvSphere(int slices, int stacks) {
  Sphere sphere;
  for (int i = 0; i <= stacks; ++i) {
    const double phi = M_PI * i / stacks;
    for (int j = 0; j <= slices; ++j) {
      const double theta = 2 * M_PI * j / slices;
      const glm::vec3 p(std::sin(phi) * std::cos(theta),
                        std::sin(phi) * std::sin(theta), std::cos(phi));
      sphere.vertices.push_back(
          {p, p, glm::vec2(float(j) / slices, float(i) / stacks)});
    }
  }
  for (int i = 0; i < stacks; ++i) {
    for (int j = 0; j < slices; ++j) {
      // Vertex j of row i is at i * (slices + 1) + j, the doubled seam column counted; b lies one
      // row below a. With 128 slices, i 1 and j 2 give a 131 and b 260. Both triangles wind
      // anticlockwise seen from outside, which TrianglesKeepFacingOutwards relies on.
      const uint32_t a = i * (slices + 1) + j, b = a + slices + 1;
      sphere.indices.insert(sphere.indices.end(),
                            {a, b, b + 1, a, b + 1, a + 1});
    }
  }
  return sphere;
}

TEST(DetailLevelsTest, CoarserLevelsKeepFewerTrianglesOfTheSameSurface) {
  const Sphere sphere = uvSphere(128, 64);
  size_t finer = sphere.indices.size();
  for (int divisions : {64, 24, 10}) {
    SCOPED_TRACE(divisions);
    const auto coarse = engine::gl::clusteredIndices(
        sphere.vertices.data(), sphere.vertices.size(), sphere.indices, 1.0f,
        divisions);
    ASSERT_EQ(coarse.size() % 3, 0u);
    // Each level is held against the one before, starting from the full 49152 indices: 64
    // divisions must leave fewer than 24576.
    EXPECT_LT(coarse.size(), finer / 2);
    // Still a sphere, not a handful of slivers.
    EXPECT_GT(coarse.size() / 3, size_t(divisions * divisions / 4));
    std::set<uint32_t> used(coarse.begin(), coarse.end());
    for (uint32_t index : used) ASSERT_LT(index, sphere.vertices.size());
    // Corners merged into one vertex would leave a triangle without area, so each triangle kept
    // must have three different indices.
    for (size_t i = 0; i < coarse.size(); i += 3) {
      EXPECT_NE(coarse[i], coarse[i + 1]);
      EXPECT_NE(coarse[i + 1], coarse[i + 2]);
      EXPECT_NE(coarse[i], coarse[i + 2]);
    }
    finer = coarse.size();
  }
}

TEST(DetailLevelsTest, TrianglesKeepFacingOutwards) {
  const Sphere sphere = uvSphere(128, 64);
  const auto coarse = engine::gl::clusteredIndices(
      sphere.vertices.data(), sphere.vertices.size(), sphere.indices, 1.0f, 24);
  int inwards = 0;
  for (size_t i = 0; i < coarse.size(); i += 3) {
    const glm::vec3 a = sphere.vertices[coarse[i]].position;
    const glm::vec3 b = sphere.vertices[coarse[i + 1]].position;
    const glm::vec3 c = sphere.vertices[coarse[i + 2]].position;
    // Positive when the normal from the winding points away from the origin, the sphere's centre;
    // a + b + c is three times the triangle's middle. Corners (1,0,0), (0,1,0), (0,0,1) give 3,
    // and swapping the last two gives -3, which counts.
    inwards += glm::dot(glm::cross(b - a, c - a), a + b + c) < 0;
  }
  EXPECT_EQ(inwards, 0);
}

}  // namespace
