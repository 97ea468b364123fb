// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/gl/shapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <numbers>
#include <utility>
#include <vector>

namespace engine::gl {
namespace {

// Positions and texture coordinates agree with a shape within this much
// (of its size, or of the map).
constexpr float kTolerance = 2e-3f;

// Visits one vertex per index, so a shared vertex comes round again for each triangle corner that
// uses it. ringShapeOf counts on those repeats.
template <typename Visit>
void forEachVertex(const World& world, const Primitive& primitive,
                   Visit visit) {
  const IndexRange& range = primitive.levels[0];
  for (uint32_t i = range.first; i < range.first + range.count; ++i) {
    visit(world.vertices[size_t(primitive.baseVertex) + world.indices[i]]);
  }
}

// Each vertex that the finest level's indices name, once, in the order they
// first name it: a sphere's vertex is shared by up to six triangles, and
// its tests, a few arc functions a vertex, ask the same of each visit.
template <typename Visit>
void forEachDistinctVertex(const World& world, const Primitive& primitive,
                           Visit visit) {
  const IndexRange& range = primitive.levels[0];
  const auto first = world.indices.begin() + range.first;
  const auto last = first + range.count;
  // One flag for each index up to the largest, before baseVertex is added: indices 0 1 2 2 1 3
  // need four flags and give four visits. The range must not be empty, since the largest element
  // is dereferenced; sphereShapeOf turns away counts below 3 first.
  std::vector<bool> seen(size_t(*std::max_element(first, last)) + 1);
  for (auto i = first; i != last; ++i) {
    if (seen[*i]) continue;
    seen[*i] = true;
    visit(world.vertices[size_t(primitive.baseVertex) + *i]);
  }
}

// The difference of two values of u, as the shortest way round.
float aroundDifference(float a, float b) {
  const float d = a - b;
  // Taking off the nearest whole turn leaves a value from -0.5 to 0.5: 0.98 against 0.01 differs
  // by 0.97, which becomes -0.03.
  return d - std::round(d);
}

// Works out u and v afresh from each vertex's direction and compares them with the stored ones.
// The shape's north, zero, east and startU must be set before the call.
bool mapFits(const World& world, const Primitive& primitive,
             const SphereShape& shape) {
  bool fits = true;
  forEachDistinctVertex(world, primitive, [&](const Vertex& vertex) {
    // The visit cannot be stopped early, so after a failure the remaining vertices are only passed
    // over.
    if (!fits) return;
    const glm::vec3 d = glm::normalize(vertex.position);
    const float up = glm::dot(d, shape.north);
    // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN,
    // hence the clamp. An up of 1 gives v = 0, 0 gives 0.5 and -1 gives 1.
    const float v =
        std::acos(std::clamp(up, -1.0f, 1.0f)) / std::numbers::pi_v<float>;
    fits = fits && std::abs(v - vertex.uv.y) < kTolerance * 4;
    // At the poles u is anything.
    if (std::abs(up) > 0.999f) return;
    // The angle is 0 along zero and a quarter turn along east, so u is startU there and startU +
    // 0.25 here. It may be whole turns away from the stored u, which aroundDifference takes out.
    const float u =
        std::atan2(glm::dot(d, shape.east), glm::dot(d, shape.zero)) /
        (2 * std::numbers::pi_v<float>)+shape.startU;
    fits = fits && std::abs(aroundDifference(u, vertex.uv.x)) < kTolerance * 4;
  });
  return fits;
}

}  // namespace

// The first pass finds the radius and two reference vertices, the second checks roundness against
// that final radius, and the axes built from the references are then tested on the whole map.
std::optional<SphereShape> sphereShapeOf(const World& world,
                                         const Primitive& primitive) {
  if (primitive.levels[0].count < 3) return std::nullopt;
  SphereShape shape;
  const Vertex* northmost = nullptr;
  const Vertex* middle = nullptr;
  forEachDistinctVertex(world, primitive, [&](const Vertex& vertex) {
    shape.radius = std::max(shape.radius, glm::length(vertex.position));
    if (!northmost || vertex.uv.y < northmost->uv.y) northmost = &vertex;
    // The vertex nearest v = 0.5 lies farthest from the poles, where its direction round the axis
    // is best defined.
    if (!middle ||
        std::abs(vertex.uv.y - 0.5f) < std::abs(middle->uv.y - 0.5f)) {
      middle = &vertex;
    }
  });
  if (shape.radius <= 0) return std::nullopt;
  bool round = true;
  forEachDistinctVertex(world, primitive, [&](const Vertex& vertex) {
    const glm::vec3 outwards = vertex.position / shape.radius;
    // The normal must point outwards to within about 3.6 degrees (a cosine of 0.998), so a sphere
    // with inward normals is refused.
    round = round && std::abs(glm::length(outwards) - 1) < kTolerance &&
            glm::dot(glm::normalize(vertex.normal), outwards) > 1 - kTolerance;
  });
  if (!round || northmost->uv.y > kTolerance) return std::nullopt;
  shape.north = glm::normalize(northmost->position);
  const glm::vec3 m = glm::normalize(middle->position);
  // Taking away the part along north leaves the sine of the angle from the axis as the length.
  // Below 0.5 the vertex is within 30 degrees of a pole and too poor a reference for u.
  const glm::vec3 level = m - shape.north * glm::dot(m, shape.north);
  if (glm::length(level) < 0.5f) return std::nullopt;
  shape.zero = glm::normalize(level);
  shape.startU = middle->uv.x;
  // The second try turns east round, for a map whose u grows the other way. The east returned can
  // therefore be minus north x zero.
  for (const float turn : {1.0f, -1.0f}) {
    shape.east = glm::cross(shape.north, shape.zero) * turn;
    if (mapFits(world, primitive, shape)) return shape;
  }
  return std::nullopt;
}

std::optional<RingShape> ringShapeOf(const World& world,
                                     const Primitive& primitive) {
  if (primitive.levels[0].count < 3) return std::nullopt;
  // The inner radius starts huge so that the first vertex replaces it.
  RingShape ring{1e30f, 0, 0};
  bool flat = true;
  forEachVertex(world, primitive, [&](const Vertex& vertex) {
    const float radius = glm::length(glm::vec2(vertex.position));
    ring.inner = std::min(ring.inner, radius);
    ring.outer = std::max(ring.outer, radius);
    flat = flat &&
           std::abs(vertex.normal.x) + std::abs(vertex.normal.y) < kTolerance;
  });
  // Equal radii would also make the division in the next pass one by zero.
  if (!flat || ring.outer <= ring.inner) return std::nullopt;
  bool across = true;
  int outerVertices = 0;
  forEachVertex(world, primitive, [&](const Vertex& vertex) {
    const float radius = glm::length(glm::vec2(vertex.position));
    // The radius as a fraction of the ring's width must equal u: between 2 and 4, a radius of 3
    // needs u = 0.5. This takes the final inner and outer radii, hence a second pass.
    across = across && std::abs(vertex.position.z) < kTolerance * ring.outer &&
             std::abs((radius - ring.inner) / (ring.outer - ring.inner) -
                      vertex.uv.x) < kTolerance * 4;
    // Counts uses, not distinct vertices. A side made of two triangles uses outer corners three
    // times, so 64 sides give 192.
    outerVertices += radius > (ring.inner + ring.outer) / 2;
  });
  if (!across) return std::nullopt;
  // Each outer corner is used by three triangles' corners, counting the
  // seam's pair as one.
  ring.sides = std::max(3, outerVertices / 3);
  return ring;
}

std::optional<FlatShape> flatShapeOf(const World& world,
                                     const Primitive& primitive) {
  const IndexRange& range = primitive.levels[0];
  if (range.count < 3 || range.count % 3 != 0) return std::nullopt;
  const auto vertex = [&](uint32_t i) -> const Vertex& {
    return world.vertices[size_t(primitive.baseVertex) + world.indices[i]];
  };
  FlatShape flat{{}, {}, glm::vec2(1e30f), glm::vec2(-1e30f)};
  forEachVertex(world, primitive, [&](const Vertex& v) {
    flat.low = glm::min(flat.low, glm::vec2(v.position));
    flat.high = glm::max(flat.high, glm::vec2(v.position));
  });
  const glm::vec2 size = flat.high - flat.low;
  if (size.x <= 0 || size.y <= 0) return std::nullopt;
  // The affine map through the triangle of largest area, and the triangles'
  // areas, which fill the rectangle if it is one.
  double area = 0, largest = 0;
  glm::mat3 corners(1.0f), uvs(1.0f);
  for (uint32_t i = range.first; i < range.first + range.count; i += 3) {
    const Vertex& a = vertex(i);
    const Vertex& b = vertex(i + 1);
    const Vertex& c = vertex(i + 2);
    const glm::vec2 ab = glm::vec2(b.position - a.position);
    const glm::vec2 ac = glm::vec2(c.position - a.position);
    // Twice the triangle's area, whichever way it winds; the products are taken in double to lose
    // less when they nearly cancel.
    const double twice = std::abs(double(ab.x) * ac.y - double(ab.y) * ac.x);
    area += twice / 2;
    if (twice <= largest) continue;
    largest = twice;
    // glm builds matrices from columns, so the transpose makes each corner a row (x, y, 1).
    // Multiplying by the wanted coefficients then gives the three corners' u or v.
    corners = glm::transpose(glm::mat3(glm::vec3(glm::vec2(a.position), 1),
                                       glm::vec3(glm::vec2(b.position), 1),
                                       glm::vec3(glm::vec2(c.position), 1)));
    uvs = glm::mat3(glm::vec3(a.uv.x, b.uv.x, c.uv.x),
                    glm::vec3(a.uv.y, b.uv.y, c.uv.y), glm::vec3(0));
  }
  // Two triangles of area 4 fill a 4 by 2 rectangle; one alone falls short and is refused. A
  // largest area of zero would leave no triangle to solve from.
  if (largest <= 0 ||
      std::abs(area - double(size.x) * size.y) > kTolerance * size.x * size.y) {
    return std::nullopt;
  }
  const glm::mat3 solve = glm::inverse(corners);
  flat.u = solve * uvs[0];
  flat.v = solve * uvs[1];
  bool fits = true;
  const float extent = std::max(size.x, size.y);
  // The map was solved from one triangle only, so every vertex is held against it, and against the
  // plane z = 0.
  forEachVertex(world, primitive, [&](const Vertex& v) {
    const glm::vec3 at(glm::vec2(v.position), 1);
    fits = fits && std::abs(v.position.z) < kTolerance * extent &&
           std::abs(glm::dot(flat.u, at) - v.uv.x) < kTolerance * 4 &&
           std::abs(glm::dot(flat.v, at) - v.uv.y) < kTolerance * 4;
  });
  if (!fits) return std::nullopt;
  return flat;
}

namespace {

// How far a step of `along` at `at` turns the view from the origin.
float angleOf(const glm::vec3& along, const glm::vec3& at) {
  const glm::vec3 ray = glm::normalize(at);
  // Only the part of the step across the line of sight turns the view. Divided by the distance it
  // is the angle for small steps: 0.01 across at distance 2 is 0.005 radians.
  return glm::length(along - glm::dot(along, ray) * ray) / glm::length(at);
}

// The smallest angle a texel of the triangle spans at one of its corners.
float finestAt(const Vertex& a, const Vertex& b, const Vertex& c,
               glm::vec2 texels) {
  const glm::mat2 steps((b.uv - a.uv) * texels, (c.uv - a.uv) * texels);
  // Texture coordinates that span no area have no inverse. The 0 returned carries through the
  // caller's minimum, making the whole primitive's answer 0.
  if (std::abs(glm::determinant(steps)) < 1e-12f) return 0;
  // The steps in space of one texel along u and along v.
  const glm::mat2 perTexel = glm::inverse(steps);
  const glm::vec3 ab = b.position - a.position, ac = c.position - a.position;
  // Each column of perTexel says how much of ab and ac makes one texel: if ab covers 100 texels of
  // u and ac none, alongU is ab / 100.
  const glm::vec3 alongU = ab * perTexel[0][0] + ac * perTexel[0][1];
  const glm::vec3 alongV = ab * perTexel[1][0] + ac * perTexel[1][1];
  float finest = std::numeric_limits<float>::max();
  for (const Vertex* corner : {&a, &b, &c}) {
    finest = std::min({finest, angleOf(alongU, corner->position),
                       angleOf(alongV, corner->position)});
  }
  return finest;
}

}  // namespace

float finestTexelAngle(const World& world, const Primitive& primitive,
                       int width, int height) {
  const IndexRange& range = primitive.levels[0];
  if (primitive.points || range.count < 3 || range.count % 3 != 0) return 0;
  const auto vertex = [&](uint32_t i) -> const Vertex& {
    return world.vertices[size_t(primitive.baseVertex) + world.indices[i]];
  };
  float finest = std::numeric_limits<float>::max();
  for (uint32_t i = range.first; i < range.first + range.count; i += 3) {
    finest = std::min(finest, finestAt(vertex(i), vertex(i + 1), vertex(i + 2),
                                       glm::vec2(width, height)));
  }
  return finest;
}

namespace {

// The solid angle a triangle spans seen from the origin, negative when its
// corners turn clockwise round it.
double solidAngle(const glm::dvec3& a, const glm::dvec3& b,
                  const glm::dvec3& c) {
  const double la = glm::length(a), lb = glm::length(b), lc = glm::length(c);
  // The arctangent gives half the solid angle. Corners on the x, y and z axes at distance 1 give
  // atan2(1, 1), so pi / 2, an eighth of the sphere.
  return 2 * std::atan2(glm::dot(a, glm::cross(b, c)),
                        la * lb * lc + glm::dot(a, b) * lc +
                            glm::dot(a, c) * lb + glm::dot(b, c) * la);
}

}  // namespace

bool closesAround(const World& world, const Mesh& mesh) {
  using Corner = std::array<float, 3>;
  // Shared by all the mesh's primitives, so an edge where two of them meet still counts twice.
  // Positions are matched exactly, not within a tolerance.
  std::map<std::pair<Corner, Corner>, int> edges;
  double turns = 0;
  bool triangles = false;
  for (uint32_t p = mesh.firstPrimitive;
       p < mesh.firstPrimitive + mesh.primitiveCount; ++p) {
    const Primitive& primitive = world.primitives[p];
    const IndexRange& range = primitive.levels[0];
    if (primitive.points) continue;
    if (range.count % 3 != 0) return false;
    const auto corner = [&](uint32_t i) {
      return world.vertices[size_t(primitive.baseVertex) + world.indices[i]]
          .position;
    };
    for (uint32_t i = range.first; i < range.first + range.count; i += 3) {
      const glm::vec3 at[3] = {corner(i), corner(i + 1), corner(i + 2)};
      const glm::dvec3 normal =
          glm::cross(glm::dvec3(at[1] - at[0]), glm::dvec3(at[2] - at[0]));
      // A triangle of no area (at a pole of a sphere) covers no pixel.
      if (glm::length(normal) == 0) continue;
      // This is the distance from the origin to the triangle's whole plane, so a triangle can be
      // refused although it lies farther off itself.
      if (std::abs(glm::dot(glm::normalize(normal), glm::dvec3(at[0]))) <
          0.01 * mesh.radius) {
        return false;
      }
      for (int k = 0; k < 3; ++k) {
        const Corner from{at[k].x, at[k].y, at[k].z};
        const glm::vec3& next = at[(k + 1) % 3];
        const Corner to{next.x, next.y, next.z};
        // Neighbours usually run along a shared edge in opposite directions; ordering the ends
        // gives both the same key.
        ++edges[std::minmax(from, to)];
      }
      turns += solidAngle(at[0], at[1], at[2]);
      triangles = true;
    }
  }
  constexpr double kWholeSphere = 4 * std::numbers::pi;
  // The sum is signed, so triangles wound against the rest cancel out, while a mesh wholly wound
  // either way passes. Eight octants of pi / 2 make 4 pi; a surface wrapped twice makes 8 pi and
  // fails.
  return triangles &&
         std::all_of(edges.begin(), edges.end(),
                     [](const auto& edge) { return edge.second == 2; }) &&
         std::abs(std::abs(turns) - kWholeSphere) < 1e-6 * kWholeSphere;
}

}  // namespace engine::gl
