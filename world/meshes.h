// SPDX-License-Identifier: GPL-2.0-or-later
// The triangle meshes of the worlds, built in each object's own frame:
// spheres for the bodies, cloud shells and the sky, an annulus for the ring
// and a square for the Sun's glow. Front faces wind counter-clockwise.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "world/vectors.h"

namespace world {

struct Mesh {
  std::vector<std::array<float, 3>> positions;
  std::vector<std::array<float, 3>> normals;
  std::vector<std::array<float, 2>> uvs;
  std::vector<uint32_t> indices;
};

// Which local axis a sphere's north pole lies along. A body's pole lies
// along -x: the program stands it up with a turn about y (a turn of 90
// degrees brings -x to +z) and spins it about x. Cloud shells and the sky are
// never turned, so their pole lies along +z.
enum class Pole { kMinusX, kPlusZ };

// A globe with its equirectangular map: u = 0..1 runs eastwards from
// longitude -180, v = 0..1 from the north pole to the south pole, so the map
// reads the right way round from outside.
Mesh globe(double radius, int segments, int rings, Pole pole);

// The sky around the camera, as the six faces of a cube puffed out to a
// sphere, each with a square map of its own: such maps keep an even density
// of pixels all over the sky, where one map wrapped round a sphere would
// stretch its stars at the poles. Seen from inside, each face's map reads
// the right way round, u to the right and v down.
inline constexpr int kSkyFaces = 6;
// The direction through point (u, v) of face `face`'s map, a unit vector.
Vector skyFaceDirection(int face, double u, double v);
// The face whose map shows `direction`, and the point (u, v) where.
struct SkyFacePoint {
  int face;
  double u, v;
};
SkyFacePoint skyFacePoint(const Vector& direction);
// One face as a grid of `cells` x `cells` squares, facing the centre.
Mesh skyFace(int face, double radius, int cells);

// A flat ring in the local xy plane, faces towards +z; u runs from the
// inner to the outer edge, v once around.
Mesh annulus(double inner, double outer, int segments);

// A square of side 2 x halfSize in the local xy plane, facing +z.
Mesh square(double halfSize);

}  // namespace world
