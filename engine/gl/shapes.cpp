// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/gl/shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::gl {
namespace {

// Positions and texture coordinates agree with a shape within this much
// (of its size, or of the map).
constexpr float kTolerance = 2e-3f;

template <typename Visit>
void forEachVertex(const World& world, const Primitive& primitive,
                   Visit visit) {
  const IndexRange& range = primitive.levels[0];
  for (uint32_t i = range.first; i < range.first + range.count; ++i) {
    visit(world.vertices[size_t(primitive.baseVertex) + world.indices[i]]);
  }
}

// The difference of two values of u, as the shortest way round.
float aroundDifference(float a, float b) {
  const float d = a - b;
  return d - std::round(d);
}

bool mapFits(const World& world, const Primitive& primitive,
             const SphereShape& shape) {
  bool fits = true;
  forEachVertex(world, primitive, [&](const Vertex& vertex) {
    const glm::vec3 d = glm::normalize(vertex.position);
    const float up = glm::dot(d, shape.north);
    const float v =
        std::acos(std::clamp(up, -1.0f, 1.0f)) / std::numbers::pi_v<float>;
    fits = fits && std::abs(v - vertex.uv.y) < kTolerance * 4;
    // At the poles u is anything.
    if (std::abs(up) > 0.999f) return;
    const float u =
        std::atan2(glm::dot(d, shape.east), glm::dot(d, shape.zero)) /
        (2 * std::numbers::pi_v<float>)+shape.startU;
    fits = fits && std::abs(aroundDifference(u, vertex.uv.x)) < kTolerance * 4;
  });
  return fits;
}

}  // namespace

std::optional<SphereShape> sphereShapeOf(const World& world,
                                         const Primitive& primitive) {
  if (primitive.levels[0].count < 3) return std::nullopt;
  SphereShape shape;
  const Vertex* northmost = nullptr;
  const Vertex* middle = nullptr;
  forEachVertex(world, primitive, [&](const Vertex& vertex) {
    shape.radius = std::max(shape.radius, glm::length(vertex.position));
    if (!northmost || vertex.uv.y < northmost->uv.y) northmost = &vertex;
    if (!middle ||
        std::abs(vertex.uv.y - 0.5f) < std::abs(middle->uv.y - 0.5f)) {
      middle = &vertex;
    }
  });
  if (shape.radius <= 0) return std::nullopt;
  bool round = true;
  forEachVertex(world, primitive, [&](const Vertex& vertex) {
    const glm::vec3 outwards = vertex.position / shape.radius;
    round = round && std::abs(glm::length(outwards) - 1) < kTolerance &&
            glm::dot(glm::normalize(vertex.normal), outwards) > 1 - kTolerance;
  });
  if (!round || northmost->uv.y > kTolerance) return std::nullopt;
  shape.north = glm::normalize(northmost->position);
  const glm::vec3 m = glm::normalize(middle->position);
  const glm::vec3 level = m - shape.north * glm::dot(m, shape.north);
  if (glm::length(level) < 0.5f) return std::nullopt;
  shape.zero = glm::normalize(level);
  shape.startU = middle->uv.x;
  for (const float turn : {1.0f, -1.0f}) {
    shape.east = glm::cross(shape.north, shape.zero) * turn;
    if (mapFits(world, primitive, shape)) return shape;
  }
  return std::nullopt;
}

std::optional<RingShape> ringShapeOf(const World& world,
                                     const Primitive& primitive) {
  if (primitive.levels[0].count < 3) return std::nullopt;
  RingShape ring{1e30f, 0, 0};
  bool flat = true;
  forEachVertex(world, primitive, [&](const Vertex& vertex) {
    const float radius = glm::length(glm::vec2(vertex.position));
    ring.inner = std::min(ring.inner, radius);
    ring.outer = std::max(ring.outer, radius);
    flat = flat &&
           std::abs(vertex.normal.x) + std::abs(vertex.normal.y) < kTolerance;
  });
  if (!flat || ring.outer <= ring.inner) return std::nullopt;
  bool across = true;
  int outerVertices = 0;
  forEachVertex(world, primitive, [&](const Vertex& vertex) {
    const float radius = glm::length(glm::vec2(vertex.position));
    across = across && std::abs(vertex.position.z) < kTolerance * ring.outer &&
             std::abs((radius - ring.inner) / (ring.outer - ring.inner) -
                      vertex.uv.x) < kTolerance * 4;
    outerVertices += radius > (ring.inner + ring.outer) / 2;
  });
  if (!across) return std::nullopt;
  // Each outer corner is used by three triangles' corners, counting the
  // seam's pair as one.
  ring.sides = std::max(3, outerVertices / 3);
  return ring;
}

}  // namespace engine::gl
