// SPDX-License-Identifier: GPL-2.0-or-later
// The meshes' frames: which way their triangles face, where a globe's north
// pole and its map's meridians lie, and the sky's tilt.
#include "world/meshes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "world/sampling.h"

namespace {

using world::Mesh;
using Vector = std::array<double, 3>;

Vector toVector(const std::array<float, 3>& p) { return {p[0], p[1], p[2]}; }

Vector minus(const Vector& a, const Vector& b) {
  return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

Vector cross(const Vector& a, const Vector& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2],
          a[0] * b[1] - a[1] * b[0]};
}

double dot(const Vector& a, const Vector& b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// Calls each(face normal, centre) for every triangle, the normal from the
// counter-clockwise winding.
void forEachTriangle(const Mesh& mesh,
                     const std::function<void(Vector, Vector)>& each) {
  for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const Vector a = toVector(mesh.positions[mesh.indices[i]]);
    const Vector b = toVector(mesh.positions[mesh.indices[i + 1]]);
    const Vector c = toVector(mesh.positions[mesh.indices[i + 2]]);
    each(cross(minus(b, a), minus(c, a)),
         {(a[0] + b[0] + c[0]) / 3, (a[1] + b[1] + c[1]) / 3,
          (a[2] + b[2] + c[2]) / 3});
  }
}

// The position of the vertex with map coordinates (u, v).
Vector at(const Mesh& mesh, float u, float v) {
  for (size_t i = 0; i < mesh.uvs.size(); ++i) {
    if (std::abs(mesh.uvs[i][0] - u) < 1e-6 &&
        std::abs(mesh.uvs[i][1] - v) < 1e-6) {
      return toVector(mesh.positions[i]);
    }
  }
  throw std::runtime_error("no vertex at those map coordinates");
}

void expectNear(const Vector& actual, const Vector& expected,
                double tolerance) {
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_NEAR(actual[axis], expected[axis], tolerance) << "axis " << axis;
  }
}

struct Facing {
  const char* title;
  Mesh mesh;
  int sense;  // +1 every face looks away from the centre, -1 towards it
};

TEST(MeshesTest, GlobesFaceOutwardsAndTheSkyFacesItsCentre) {
  const Facing kCases[] = {
      {"body globe", world::globe(2, 16, 8, world::Pole::kMinusX), 1},
      {"cloud shell", world::globe(2, 16, 8, world::Pole::kPlusZ), 1},
  };
  for (const Facing& c : kCases) {
    SCOPED_TRACE(c.title);
    int wrong = 0;
    forEachTriangle(c.mesh, [&](Vector normal, Vector centre) {
      EXPECT_GT(std::sqrt(dot(normal, normal)), 1e-6) << "an empty triangle";
      wrong += c.sense * dot(normal, centre) <= 0;
    });
    EXPECT_EQ(wrong, 0);
    for (size_t i = 0; i < c.mesh.normals.size(); ++i) {
      const Vector n = toVector(c.mesh.normals[i]);
      EXPECT_GT(c.sense * dot(n, toVector(c.mesh.positions[i])), 0);
    }
  }
}

TEST(MeshesTest, TheRingAndTheGlowFaceUpTheirZAxis) {
  for (const Mesh& mesh : {world::annulus(1.5, 2.5, 12), world::square(3)}) {
    forEachTriangle(mesh, [](Vector normal, Vector) {
      EXPECT_GT(normal[2], 0);
      EXPECT_NEAR(normal[0], 0, 1e-9);
      EXPECT_NEAR(normal[1], 0, 1e-9);
    });
  }
}

TEST(MeshesTest, TheRingsMapRunsFromItsInnerToItsOuterEdge) {
  const Mesh ring = world::annulus(1.5, 2.5, 12);
  for (size_t i = 0; i < ring.positions.size(); ++i) {
    const Vector p = toVector(ring.positions[i]);
    EXPECT_NEAR(std::hypot(p[0], p[1]), ring.uvs[i][0] == 0 ? 1.5 : 2.5, 1e-5);
    EXPECT_EQ(p[2], 0);
  }
}

// North at the top of the map (v = 0); longitude 0 in the middle (u = 0.5)
// and east (u = 0.75) a quarter turn counter-clockwise seen from the north,
// so the map reads the right way round from outside.
TEST(MeshesTest, AGlobesMapLiesWithNorthOnItsPoleAndEastCounterClockwise) {
  const struct {
    const char* title;
    world::Pole pole;
    Vector north, meridian, east;
  } kCases[] = {
      {"body: pole along -x",
       world::Pole::kMinusX,
       {-1, 0, 0},
       {0, 0, 1},
       {0, 1, 0}},
      {"cloud shell: pole along +z",
       world::Pole::kPlusZ,
       {0, 0, 1},
       {1, 0, 0},
       {0, 1, 0}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.title);
    const Mesh globe = world::globe(2, 16, 8, c.pole);
    auto times2 = [](Vector v) { return Vector{2 * v[0], 2 * v[1], 2 * v[2]}; };
    expectNear(at(globe, 0.5f, 0), times2(c.north), 1e-5);
    expectNear(at(globe, 0.5f, 1),
               times2({-c.north[0], -c.north[1], -c.north[2]}), 1e-5);
    expectNear(at(globe, 0.5f, 0.5f), times2(c.meridian), 1e-5);
    expectNear(at(globe, 0.75f, 0.5f), times2(c.east), 1e-5);
    // East is north x meridian: counter-clockwise seen from above the pole.
    expectNear(cross(c.north, c.meridian), c.east, 1e-12);
  }
}

// The six faces close around the camera without a gap or an overlap, each
// facing it, and each point of a face's map is found on that face again.
TEST(MeshesTest, TheSkysCubeFacesFaceTheCentreAndMeetEdgeToEdge) {
  for (int face = 0; face < world::kSkyFaces; ++face) {
    SCOPED_TRACE(face);
    int wrong = 0;
    forEachTriangle(world::skyFace(face, 3, 4),
                    [&](Vector normal, Vector centre) {
                      wrong += dot(normal, centre) >= 0;
                    });
    EXPECT_EQ(wrong, 0);
    for (auto [u, v] : {std::pair{0.5, 0.5}, {0.1, 0.9}, {0.97, 0.02}}) {
      const world::SkyFacePoint back =
          world::skyFacePoint(world::skyFaceDirection(face, u, v));
      EXPECT_EQ(back.face, face);
      EXPECT_NEAR(back.u, u, 1e-12);
      EXPECT_NEAR(back.v, v, 1e-12);
    }
  }
  // A corner is shared by three faces: the same direction from each.
  const auto corner = world::skyFaceDirection(0, 1, 0);
  int sharing = 0;
  for (int face = 0; face < world::kSkyFaces; ++face) {
    for (auto [u, v] :
         {std::pair{0.0, 0.0}, {0.0, 1.0}, {1.0, 0.0}, {1.0, 1.0}}) {
      const auto d = world::skyFaceDirection(face, u, v);
      sharing +=
          std::abs(dot({d[0], d[1], d[2]}, {corner[0], corner[1], corner[2]}) -
                   1) < 1e-12;
    }
  }
  EXPECT_EQ(sharing, 3);
}

// Seen from inside with its up on the map upwards, a face's map runs to the
// right: not mirrored.
TEST(MeshesTest, ASkyFacesMapReadsTheRightWayRoundFromInside) {
  for (int face = 0; face < world::kSkyFaces; ++face) {
    SCOPED_TRACE(face);
    const auto middle = world::skyFaceDirection(face, 0.5, 0.5);
    const auto right = world::skyFaceDirection(face, 0.9, 0.5);
    const auto up = world::skyFaceDirection(face, 0.5, 0.1);
    const Vector toRight = minus({right[0], right[1], right[2]},
                                 {middle[0], middle[1], middle[2]});
    const Vector toUp =
        minus({up[0], up[1], up[2]}, {middle[0], middle[1], middle[2]});
    // A viewer looking out along `middle`: right x up points back at them.
    EXPECT_LT(dot(cross(toRight, toUp), {middle[0], middle[1], middle[2]}), 0);
  }
}

// The sky's maps are equatorial; the worlds' z axis is the ecliptic pole.
TEST(SkyFrameTest, TheCelestialPoleLiesTheObliquityAwayFromTheWorldsPole) {
  const double tilt = world::kObliquityDegrees * std::numbers::pi / 180;
  const auto pole =
      world::equatorialFromWorld({0, std::sin(tilt), std::cos(tilt)});
  expectNear({pole[0], pole[1], pole[2]}, {0, 0, 1}, 1e-12);
  // The equinox, where the equator crosses the ecliptic, is the x axis of
  // both, at right ascension 0: a quarter of the way across the sky's map.
  const auto equinox =
      world::skyMapPoint(world::equatorialFromWorld({1, 0, 0}));
  EXPECT_NEAR(equinox[0], 0.25, 1e-12);
  EXPECT_NEAR(equinox[1], 0.5, 1e-12);
  // The Galactic Centre (right ascension 17 h 46 m, declination -28.9)
  // falls where the package's Milky Way shows its bulge.
  const double ra = 266.405 * std::numbers::pi / 180;
  const double dec = -28.936 * std::numbers::pi / 180;
  const auto centre =
      world::skyMapPoint({std::cos(dec) * std::cos(ra),
                          std::cos(dec) * std::sin(ra), std::sin(dec)});
  EXPECT_NEAR(centre[0], 0.51, 0.01);
  EXPECT_NEAR(centre[1], 0.66, 0.01);
}

}  // namespace
