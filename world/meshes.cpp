// SPDX-License-Identifier: GPL-2.0-or-later
#include "world/meshes.h"

#include <cmath>
#include <numbers>

namespace world {

namespace {

constexpr double kPi = std::numbers::pi;

// A face of the sky's cube: the direction through its middle and the one
// that is up on its map; right is centre x up, as for a viewer looking out
// along the centre.
struct CubeFace {
  Vector centre, up;
};
constexpr CubeFace kCubeFaces[kSkyFaces] = {
    {{1, 0, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, 0, 1}}, {{0, 1, 0}, {0, 0, 1}},
    {{0, -1, 0}, {0, 0, 1}}, {{0, 0, 1}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}}};

std::array<float, 3> toFloat(const Vector& v) {
  return {float(v[0]), float(v[1]), float(v[2])};
}

// A direction from latitude and longitude, with the pole along `north` and
// longitude 0 along `zero`; `east` = north x zero, so longitude grows
// counter-clockwise seen from above the north pole.
Vector direction(double latitude, double longitude, const Vector& north,
                 const Vector& zero, const Vector& east) {
  const double c = std::cos(latitude);
  Vector d{};
  for (int i = 0; i < 3; ++i) {
    d[i] = std::sin(latitude) * north[i] +
           c * (std::cos(longitude) * zero[i] + std::sin(longitude) * east[i]);
  }
  return d;
}

// The triangles of a latitude-longitude grid of (rings + 1) x (segments + 1)
// vertices, row by row from the north; the pole rows' empty triangles are
// left out. They face outwards where u runs eastwards.
std::vector<uint32_t> gridTriangles(int segments, int rings) {
  std::vector<uint32_t> indices;
  auto vertex = [segments](int ring, int segment) {
    return uint32_t(ring * (segments + 1) + segment);
  };
  auto triangle = [&](uint32_t a, uint32_t b, uint32_t c) {
    indices.insert(indices.end(), {a, b, c});
  };
  for (int ring = 0; ring < rings; ++ring) {
    for (int segment = 0; segment < segments; ++segment) {
      const uint32_t topLeft = vertex(ring, segment);
      const uint32_t bottomLeft = vertex(ring + 1, segment);
      const uint32_t bottomRight = vertex(ring + 1, segment + 1);
      const uint32_t topRight = vertex(ring, segment + 1);
      if (ring != rings - 1) triangle(topLeft, bottomLeft, bottomRight);
      if (ring != 0) triangle(topLeft, bottomRight, topRight);
    }
  }
  return indices;
}

// A grid sphere whose vertex at (u, v) points along place(latitude, u);
// `inward` turns its normals to the centre.
template <typename Place>
Mesh gridSphere(double radius, int segments, int rings, bool inward,
                Place place) {
  Mesh mesh;
  for (int ring = 0; ring <= rings; ++ring) {
    const double v = double(ring) / rings;
    const double latitude = kPi / 2 - v * kPi;
    for (int segment = 0; segment <= segments; ++segment) {
      const double u = double(segment) / segments;
      const Vector d = place(latitude, u);
      mesh.positions.push_back(
          toFloat({d[0] * radius, d[1] * radius, d[2] * radius}));
      mesh.normals.push_back(inward ? toFloat({-d[0], -d[1], -d[2]})
                                    : toFloat(d));
      mesh.uvs.push_back({float(u), float(v)});
    }
  }
  mesh.indices = gridTriangles(segments, rings);
  return mesh;
}

}  // namespace

Mesh globe(double radius, int segments, int rings, Pole pole) {
  // -x = z cross y, and +z = x cross y: both frames are right-handed.
  const Vector north =
      pole == Pole::kMinusX ? Vector{-1, 0, 0} : Vector{0, 0, 1};
  const Vector zero = pole == Pole::kMinusX ? Vector{0, 0, 1} : Vector{1, 0, 0};
  const Vector east{0, 1, 0};
  return gridSphere(radius, segments, rings, false,
                    [&](double latitude, double u) {
                      const double longitude = (u * 2 - 1) * kPi;
                      return direction(latitude, longitude, north, zero, east);
                    });
}

Vector skyFaceDirection(int face, double u, double v) {
  const CubeFace& f = kCubeFaces[face];
  const Vector right = cross(f.centre, f.up);
  Vector d{};
  for (int i = 0; i < 3; ++i) {
    d[i] = f.centre[i] + (2 * u - 1) * right[i] + (1 - 2 * v) * f.up[i];
  }
  return normalised(d);
}

SkyFacePoint skyFacePoint(const Vector& direction) {
  int face = 0;
  double best = -1;
  for (int f = 0; f < kSkyFaces; ++f) {
    const double along = dot(direction, kCubeFaces[f].centre);
    if (along > best) {
      best = along;
      face = f;
    }
  }
  const CubeFace& f = kCubeFaces[face];
  const Vector right = cross(f.centre, f.up);
  return {face, (dot(direction, right) / best + 1) / 2,
          (1 - dot(direction, f.up) / best) / 2};
}

Mesh skyFace(int face, double radius, int cells) {
  Mesh mesh;
  for (int row = 0; row <= cells; ++row) {
    for (int column = 0; column <= cells; ++column) {
      const double u = double(column) / cells, v = double(row) / cells;
      const Vector d = skyFaceDirection(face, u, v);
      mesh.positions.push_back(
          toFloat({d[0] * radius, d[1] * radius, d[2] * radius}));
      mesh.normals.push_back(toFloat({-d[0], -d[1], -d[2]}));
      mesh.uvs.push_back({float(u), float(v)});
    }
  }
  // Seen from the centre, u runs to the right and v down, so these wind
  // counter-clockwise towards it.
  for (int row = 0; row < cells; ++row) {
    for (int column = 0; column < cells; ++column) {
      const uint32_t topLeft = row * (cells + 1) + column;
      const uint32_t bottomLeft = topLeft + cells + 1;
      mesh.indices.insert(mesh.indices.end(),
                          {topLeft, bottomLeft, bottomLeft + 1, topLeft,
                           bottomLeft + 1, topLeft + 1});
    }
  }
  return mesh;
}

Mesh annulus(double inner, double outer, int segments) {
  Mesh mesh;
  for (int segment = 0; segment <= segments; ++segment) {
    const double v = double(segment) / segments;
    const double angle = v * 2 * kPi;
    for (int edge = 0; edge < 2; ++edge) {
      const double radius = edge == 0 ? inner : outer;
      mesh.positions.push_back(
          toFloat({radius * std::cos(angle), radius * std::sin(angle), 0}));
      mesh.normals.push_back({0, 0, 1});
      mesh.uvs.push_back({float(edge), float(v)});
    }
  }
  for (int segment = 0; segment < segments; ++segment) {
    const uint32_t in = 2 * segment, out = in + 1;
    const uint32_t nextIn = in + 2, nextOut = in + 3;
    mesh.indices.insert(mesh.indices.end(),
                        {in, out, nextOut, in, nextOut, nextIn});
  }
  return mesh;
}

Mesh square(double halfSize) {
  const float h = float(halfSize);
  return {{{-h, -h, 0}, {h, -h, 0}, {h, h, 0}, {-h, h, 0}},
          {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}},
          {{0, 1}, {1, 1}, {1, 0}, {0, 0}},
          {0, 1, 2, 0, 2, 3}};
}

}  // namespace world
