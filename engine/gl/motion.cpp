#include "engine/gl/motion.h"

#include <algorithm>
#include <cmath>

namespace engine::gl {
namespace {

// Within this distance a track point counts as reached.
constexpr double kArrived = 1e-6;

void spin(SceneObject& object, double seconds) {
  const double degrees = glm::length(object.spinRate) * seconds;
  if (degrees == 0) return;
  const glm::dvec3 axis = glm::normalize(object.spinRate);
  object.spin =
      glm::normalize(object.spin * glm::angleAxis(glm::radians(degrees), axis));
}

// The velocity the camera wants on one axis: the set speed, eased down near
// the point by the elasticity.
double wantedVelocity(double remaining, double speed, double elasticity) {
  if (remaining == 0) return 0;
  const double limit = std::abs(speed) * kSpeedUnitsPerSecond;
  const double eased =
      elasticity > 0 ? remaining / elasticity : std::copysign(limit, remaining);
  return std::clamp(eased, -limit, limit);
}

// One axis's step, never past the point it heads for.
double stepTowards(double remaining, double velocity, double seconds) {
  const double step = velocity * seconds;
  const bool overshoots =
      remaining * step > 0 && std::abs(step) > std::abs(remaining);
  return overshoots ? remaining : step;
}

void followTrack(const Scene& scene, SceneCamera& camera, double seconds) {
  const Track* track = scene.findTrack(camera.track);
  if (track == nullptr) {
    camera.velocity = glm::dvec3(0.0);
    return;
  }
  const auto pointAt = [&](size_t index) {
    return scene.trackPoints[track->firstPoint + index] + camera.trackOffset;
  };
  while (camera.nextPoint + 1 < track->pointCount &&
         glm::length(pointAt(camera.nextPoint) - camera.location) < kArrived) {
    ++camera.nextPoint;
  }
  if (camera.nextPoint >= track->pointCount) return;
  const glm::dvec3 remaining = pointAt(camera.nextPoint) - camera.location;
  const double takeUp =
      camera.softness > 0 ? 1 - std::exp(-seconds / camera.softness) : 1;
  for (int axis = 0; axis < 3; ++axis) {
    const double wanted =
        wantedVelocity(remaining[axis], camera.speed[axis], camera.elasticity);
    camera.velocity[axis] += (wanted - camera.velocity[axis]) * takeUp;
    camera.location[axis] +=
        stepTowards(remaining[axis], camera.velocity[axis], seconds);
  }
}

// A cloud layer or a ring: drawn see-through all over.
bool isShell(const World& world, const ObjectNode& node) {
  if (node.mesh < 0 || world.meshes[node.mesh].primitiveCount == 0) {
    return false;
  }
  const Mesh& mesh = world.meshes[node.mesh];
  for (uint32_t p = 0; p < mesh.primitiveCount; ++p) {
    const int material = world.primitives[mesh.firstPrimitive + p].material;
    if (material < 0 ||
        world.materials[material].alphaMode != AlphaMode::kBlend) {
      return false;
    }
  }
  return true;
}

// A camera that has come inside an object's clearance goes back out along
// the line from the object's centre, so it slides round a body that is in
// its way; a step that would have crossed the centre stops on the side it
// came from.
void keepClear(const Scene& scene, SceneCamera& camera,
               const glm::dvec3& cameFrom) {
  for (size_t i = 0; i < scene.objects.size(); ++i) {
    const ObjectNode& node = scene.world->objects[i];
    if (!scene.objects[i].enabled || node.background || node.billboard) {
      continue;
    }
    const double clearance =
        scene.worldRadius(int(i)) *
        (isShell(*scene.world, node) ? kShellClearance : kClearance);
    const glm::dvec3 centre(scene.placements[i][3]);
    if (clearance == 0 || glm::length(camera.location - centre) >= clearance) {
      continue;
    }
    glm::dvec3 away = camera.location - centre;
    if (glm::dot(away, cameFrom - centre) <= 0) away = cameFrom - centre;
    const glm::dvec3 outwards =
        glm::length(away) > 0 ? glm::normalize(away) : glm::dvec3(0, 0, 1);
    camera.location = centre + outwards * clearance;
  }
}

}  // namespace

void advanceSpins(Scene& scene, double seconds) {
  for (SceneObject& object : scene.objects) spin(object, seconds);
}

void advanceCamera(Scene& scene, SceneCamera& camera, double seconds) {
  const glm::dvec3 cameFrom = camera.location;
  if (camera.chaseType == kChaseFollowTrack) {
    followTrack(scene, camera, seconds);
  } else {
    camera.velocity = glm::dvec3(0.0);
  }
  keepClear(scene, camera, cameFrom);
  if (camera.aimed) {
    camera.orientation = lookAt(camera.location, camera.aimPoint);
  }
}

}  // namespace engine::gl
