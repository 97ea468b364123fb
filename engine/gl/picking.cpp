// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/gl/picking.h"

#include <cmath>
#include <glm/gtc/matrix_inverse.hpp>
#include <optional>

namespace engine::gl {
namespace {

// Finds the object under a point of the frame by casting a ray from the camera. The point becomes
// a world-space ray, and each eligible object is tested first by its bounding sphere, then
// triangle by triangle. Both tests give distances in world units from the eye, so objects of
// different scale compare directly. The scene's placements must be current, since spheres and
// meshes are placed by them.
struct Ray {
  glm::dvec3 origin;
  glm::dvec3 direction;  // unit length
};

// Where along `ray` it enters the sphere; nothing when it passes by.
std::optional<double> sphereEntry(const Ray& ray, const glm::dvec3& centre,
                                  double radius) {
  const glm::dvec3 toCentre = centre - ray.origin;
  const double along = glm::dot(toCentre, ray.direction);
  // Pythagoras, which needs the unit direction: a centre 5 ahead and 3 aside gives 34 - 25 = 9,
  // and with radius 5 the entry is 5 - sqrt(25 - 9) = 1.
  const double missSquared = glm::dot(toCentre, toCentre) - along * along;
  if (missSquared > radius * radius) return std::nullopt;
  const double entry = along - std::sqrt(radius * radius - missSquared);
  // A negative entry means the sphere lies behind the origin or holds it.
  if (entry < 0) return std::nullopt;
  return entry;
}

// Möller and Trumbore's test: the distance along the ray (in its own units)
// to the triangle a, b, c, either side facing.
std::optional<double> triangleHit(const glm::dvec3& origin,
                                  const glm::dvec3& direction,
                                  const glm::dvec3& a, const glm::dvec3& b,
                                  const glm::dvec3& c) {
  const glm::dvec3 edge1 = b - a, edge2 = c - a;
  const glm::dvec3 p = glm::cross(direction, edge2);
  const double determinant = glm::dot(edge1, p);
  // Near zero, the ray runs parallel to the triangle or the triangle has no area. Taking the
  // absolute value lets both facings through.
  if (std::abs(determinant) < 1e-300) return std::nullopt;
  const glm::dvec3 fromA = origin - a;
  const double u = glm::dot(fromA, p) / determinant;
  // u and v are the weights of b and c at the hit; a has the rest, 1 - u - v.
  if (u < 0 || u > 1) return std::nullopt;
  const glm::dvec3 q = glm::cross(fromA, edge1);
  const double v = glm::dot(direction, q) / determinant;
  if (v < 0 || u + v > 1) return std::nullopt;
  const double t = glm::dot(edge2, q) / determinant;
  if (t < 0) return std::nullopt;
  return t;
}

// The nearest point where the ray meets the object's mesh, as the world
// holds it, measured in world units along the ray.
std::optional<double> meshHit(const Scene& scene, int object, const Ray& ray) {
  const World& world = *scene.world;
  const glm::dmat4& placement = scene.placements[object];
  const glm::dmat4 toLocal = glm::inverse(placement);
  const glm::dvec3 origin(toLocal * glm::dvec4(ray.origin, 1.0));
  // With w = 0 the translation drops out. The length is left as it comes, so that a given t marks
  // the same point in local and world space.
  const glm::dvec3 direction(toLocal * glm::dvec4(ray.direction, 0.0));
  const Mesh& mesh = world.meshes[world.objects[object].mesh];
  std::optional<double> nearest;
  for (uint32_t p = 0; p < mesh.primitiveCount; ++p) {
    const Primitive& primitive = world.primitives[mesh.firstPrimitive + p];
    const IndexRange& range = primitive.levels[0];
    // Adding to i, not subtracting from the unsigned count, keeps an empty range from wrapping
    // round.
    for (uint32_t i = 0; i + 2 < range.count; i += 3) {
      const auto corner = [&](uint32_t k) {
        const uint32_t index = world.indices[range.first + i + k];
        return glm::dvec3(
            world.vertices[primitive.baseVertex + index].position);
      };
      const auto t =
          triangleHit(origin, direction, corner(0), corner(1), corner(2));
      if (t && (!nearest || *t < *nearest)) nearest = t;
    }
  }
  if (!nearest) return std::nullopt;
  const glm::dvec3 hit(placement *
                       glm::dvec4(origin + direction * *nearest, 1.0));
  return glm::length(hit - ray.origin);
}

Ray sightLine(const SceneCamera& camera, double aspect, double x, double y) {
  const double tanHalfHeight =
      std::tan(verticalFieldOfView(camera.fieldOfViewDegrees, aspect) / 2);
  // The middle of the frame gives (0, 0, -1). y is flipped because it counts from the top, while
  // view space points up.
  const glm::dvec3 inView((2 * x - 1) * tanHalfHeight * aspect,
                          (1 - 2 * y) * tanHalfHeight, -1);
  const glm::dmat4 toWorld = glm::inverse(viewOf(camera));
  return {camera.location,
          glm::normalize(glm::dvec3(toWorld * glm::dvec4(inView, 0.0)))};
}

}  // namespace

int pickObject(const Scene& scene, int camera, double aspect, double x,
               double y) {
  // Written as a negation, the aspect test turns away NaN too.
  if (scene.world == nullptr || camera < 0 ||
      size_t(camera) >= scene.cameras.size() || !(aspect > 0)) {
    return -1;
  }
  const Ray ray = sightLine(scene.cameras[camera], aspect, x, y);
  int picked = -1;
  double pickedDistance = 0;
  for (size_t i = 0; i < scene.objects.size(); ++i) {
    const ObjectNode& node = scene.world->objects[i];
    if (!scene.objects[i].enabled || node.mesh < 0 || node.background ||
        node.billboard) {
      continue;
    }
    const glm::dvec3 centre(scene.placements[i][3]);
    const double radius = scene.worldRadius(int(i));
    // Nothing nearer than what was hit already, and nothing around the eye.
    const auto entry = sphereEntry(ray, centre, radius);
    // A sphere entered at 12 cannot beat a mesh hit at 10, so its triangles are skipped.
    if (!entry || (picked >= 0 && *entry > pickedDistance)) continue;
    const auto distance = meshHit(scene, int(i), ray);
    // On equal distances the lower index stays picked.
    if (distance && (picked < 0 || *distance < pickedDistance)) {
      picked = int(i);
      pickedDistance = *distance;
    }
  }
  return picked;
}

}  // namespace engine::gl
