// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/gl/detail_levels.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace engine::gl {
namespace {

// Cells follow the texture (a sphere's grid of rows and columns coarsened
// evenly); a much coarser grid in space keeps apart vertices that share
// texture coordinates but lie far from each other.
uint64_t cellKey(const Vertex& vertex, float spaceCell, int divisions) {
  const auto bits = [](double value) {
    return uint64_t(int64_t(std::floor(value))) & 0xFFF;
  };
  return bits(vertex.uv.x * divisions) |
         bits(vertex.uv.y * divisions / 2) << 12 |
         bits(vertex.position.x / spaceCell) << 24 |
         bits(vertex.position.y / spaceCell) << 36 |
         bits(vertex.position.z / spaceCell) << 48;
}

glm::vec3 faceNormal(const Vertex* vertices, uint32_t a, uint32_t b,
                     uint32_t c) {
  return glm::cross(vertices[b].position - vertices[a].position,
                    vertices[c].position - vertices[a].position);
}

}  // namespace

std::vector<uint32_t> clusteredIndices(const Vertex* vertices,
                                       size_t vertexCount,
                                       const std::vector<uint32_t>& indices,
                                       float radius, int divisions) {
  const float spaceCell =
      (radius > 0 ? 2 * radius : 1.0f) / float(std::max(divisions / 4, 2));
  std::unordered_map<uint64_t, uint32_t> firstInCell;
  std::vector<uint32_t> moved(vertexCount);
  for (size_t v = 0; v < vertexCount; ++v) {
    moved[v] = firstInCell
                   .try_emplace(cellKey(vertices[v], spaceCell, divisions),
                                uint32_t(v))
                   .first->second;
  }
  std::vector<uint32_t> coarse;
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    const uint32_t a = moved[indices[i]], b = moved[indices[i + 1]],
                   c = moved[indices[i + 2]];
    if (a == b || b == c || a == c) continue;
    // Moving corners can turn a triangle over, or leave a sliver facing
    // away from the surface's own normals; such a one is left out.
    const glm::vec3 after = faceNormal(vertices, a, b, c);
    const glm::vec3 before =
        faceNormal(vertices, indices[i], indices[i + 1], indices[i + 2]);
    const glm::vec3 surface =
        vertices[a].normal + vertices[b].normal + vertices[c].normal;
    if (glm::dot(after, before) <= 0 || glm::dot(after, surface) <= 0) {
      continue;
    }
    coarse.insert(coarse.end(), {a, b, c});
  }
  return coarse;
}

}  // namespace engine::gl
