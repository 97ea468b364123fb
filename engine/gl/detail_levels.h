// SPDX-License-Identifier: GPL-2.0-or-later
// Coarser versions of a mesh for bodies seen small: the rasteriser's cost
// grows with the triangles drawn, and a moon a few pixels across needs a
// few hundred of them, not sixteen thousand.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/gl/world.h"

namespace engine::gl {

// The triangles of `indices` (into `vertices`) with every vertex moved to
// the first vertex of its cell, cells being a grid of about `divisions`
// across the mesh's texture; triangles that collapse or turn over are left
// out. Vertices keep their texture coordinates, so seams stay apart.
std::vector<uint32_t> clusteredIndices(const Vertex* vertices,
                                       size_t vertexCount,
                                       const std::vector<uint32_t>& indices,
                                       float radius, int divisions);

}  // namespace engine::gl
