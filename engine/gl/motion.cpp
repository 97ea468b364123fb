// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/gl/motion.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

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

// The velocity the camera wants: straight at the point at the set speed,
// eased down near it by the elasticity.
glm::dvec3 wantedVelocity(const glm::dvec3& remaining,
                          const SceneCamera& camera) {
  const double distance = glm::length(remaining);
  if (distance == 0) return glm::dvec3(0.0);
  const double limit = glm::length(camera.speed) * kSpeedUnitsPerSecond;
  const double eased =
      camera.elasticity > 0 ? distance / camera.elasticity : limit;
  return remaining / distance * std::min(eased, limit);
}

// Moves the camera towards its track's next point, never past it, and
// answers the point it heads for (where it stands when it has none).
glm::dvec3 followTrack(const Scene& scene, SceneCamera& camera,
                       double seconds) {
  const Track* track = scene.findTrack(camera.track);
  if (track == nullptr) {
    camera.velocity = glm::dvec3(0.0);
    return camera.location;
  }
  const auto pointAt = [&](size_t index) {
    return scene.trackPoints[track->firstPoint + index] + camera.trackOffset +
           camera.trackCarried;
  };
  while (camera.nextPoint + 1 < track->pointCount &&
         glm::length(pointAt(camera.nextPoint) - camera.location) < kArrived) {
    ++camera.nextPoint;
  }
  if (camera.nextPoint >= track->pointCount) return camera.location;
  const glm::dvec3 goal = pointAt(camera.nextPoint);
  const glm::dvec3 remaining = goal - camera.location;
  const double takeUp =
      camera.softness > 0 ? 1 - std::exp(-seconds / camera.softness) : 1;
  camera.velocity +=
      (wantedVelocity(remaining, camera) - camera.velocity) * takeUp;
  const glm::dvec3 step = camera.velocity * seconds;
  camera.location = glm::length(step) >= glm::length(remaining)
                        ? goal
                        : camera.location + step;
  return goal;
}

// A body's sphere of clearance.
struct Obstacle {
  glm::dvec3 centre;
  double radius;
};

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

// An unlit body with a light inside it.
bool glowsRoundALight(const Scene& scene, int object) {
  const World& world = *scene.world;
  const Mesh& mesh = world.meshes[world.objects[object].mesh];
  for (uint32_t p = 0; p < mesh.primitiveCount; ++p) {
    const int material = world.primitives[mesh.firstPrimitive + p].material;
    if (material < 0 || !world.materials[material].unlit) return false;
  }
  const glm::dvec3 centre(scene.placements[object][3]);
  const double radius = scene.worldRadius(object);
  return std::any_of(scene.lights.begin(), scene.lights.end(),
                     [&](const SceneLight& light) {
                       return glm::length(light.position - centre) < radius;
                     });
}

bool keepsCamerasOff(const Scene& scene, size_t object) {
  const ObjectNode& node = scene.world->objects[object];
  return scene.objects[object].enabled && !node.background && !node.billboard &&
         !isShell(*scene.world, node);
}

// The enabled, solid body whose globe holds `point`: the one a camera aimed
// there looks at; -1 for none.
int bodyHolding(const Scene& scene, const glm::dvec3& point) {
  for (size_t i = 0; i < scene.objects.size(); ++i) {
    const glm::dvec3 centre(scene.placements[i][3]);
    if (keepsCamerasOff(scene, i) &&
        glm::length(point - centre) < scene.worldRadius(int(i))) {
      return int(i);
    }
  }
  return -1;
}

// The outer radius of an enabled ring round `object`, 0 for none: a
// see-through shell centred inside the globe and reaching well beyond it
// (cloud layers hug the globe).
double ringRadiusRound(const Scene& scene, int object) {
  constexpr double kBeyondGlobe = 1.5;
  const glm::dvec3 centre(scene.placements[object][3]);
  const double globe = scene.worldRadius(object);
  double ring = 0;
  for (size_t i = 0; i < scene.objects.size(); ++i) {
    const ObjectNode& node = scene.world->objects[i];
    const double radius = scene.worldRadius(int(i));
    if (scene.objects[i].enabled && !node.background && !node.billboard &&
        radius > kBeyondGlobe * globe && isShell(*scene.world, node) &&
        glm::length(glm::dvec3(scene.placements[i][3]) - centre) < globe) {
      ring = std::max(ring, radius);
    }
  }
  return ring;
}

// The clearance that a ring wider than its globe's keeps this step from a
// camera now `distance` from the body's centre: one that is already within
// it backs out gradually (never nearer than the globe's clearance), one
// outside is kept out.
double backingOut(double globe, double ring, double distance, double seconds) {
  if (distance >= ring) return ring;
  const double share = 1 - std::exp(-seconds / kBackOutSeconds);
  return std::max(globe, distance + (ring - distance) * share);
}

// A move of a camera from `from` that takes `seconds`, looking at body
// `aimedAt` (-1: none).
struct Move {
  glm::dvec3 from;
  double seconds;
  int aimedAt;
};

// The clearance of object `i` for `move`, none when it keeps no camera off.
// The body the camera looks at keeps it clear of its ring too, so that the
// ring is seen whole; every other ringed body only of its globe, so that
// cameras come near the moons that circle within its ring's clearance.
std::optional<Obstacle> obstacleOf(const Scene& scene, const Move& move,
                                   int i) {
  if (!keepsCamerasOff(scene, size_t(i))) return std::nullopt;
  const glm::dvec3 centre(scene.placements[i][3]);
  double radius = scene.worldRadius(i) *
                  (glowsRoundALight(scene, i) ? kGlowingClearance : kClearance);
  if (i == move.aimedAt) {
    const double ring = kRingClearance * ringRadiusRound(scene, i);
    if (ring > radius) {
      radius = backingOut(radius, ring, glm::length(move.from - centre),
                          move.seconds);
    }
  }
  if (radius <= 0) return std::nullopt;
  return Obstacle{centre, radius};
}

// Calls `visit` with the clearance of every enabled, solid body for `move`.
template <typename Visit>
void forEachObstacle(const Scene& scene, const Move& move, Visit visit) {
  for (size_t i = 0; i < scene.objects.size(); ++i) {
    if (const auto obstacle = obstacleOf(scene, move, int(i))) {
      visit(*obstacle);
    }
  }
}

// Where along the move from `from` to `to` (0..1) it enters the obstacle;
// none (infinity) when it stays out or is leaving it.
double entryAlong(const glm::dvec3& from, const glm::dvec3& to,
                  const Obstacle& obstacle) {
  constexpr double kNone = std::numeric_limits<double>::infinity();
  const glm::dvec3 f = from - obstacle.centre;
  const glm::dvec3 s = to - from;
  const double a = glm::dot(s, s);
  const double b = glm::dot(f, s);
  const double c = glm::dot(f, f) - obstacle.radius * obstacle.radius;
  if (c <= 0) return b < 0 ? 0 : kNone;  // on or inside: only going in counts
  const double discriminant = b * b - a * c;
  if (a == 0 || discriminant < 0) return kNone;
  const double t = (-b - std::sqrt(discriminant)) / a;
  return t >= 0 && t <= 1 ? t : kNone;
}

// A direction at right angles to `u`, upwards where there is one.
glm::dvec3 perpendicularTo(const glm::dvec3& u) {
  const glm::dvec3 up = glm::dvec3(0, 0, 1) - u * u.z;
  if (glm::length(up) > 1e-9) return glm::normalize(up);
  return glm::normalize(glm::dvec3(1, 0, 0) - u * u.x);
}

// Travels `length` from `entry` on the obstacle's surface along the great
// circle towards `goal`, as far as the point from which the goal is in
// sight, then straight on towards it. A goal inside the obstacle is
// approached to the surface point above it; one straight behind it is
// reached over the top.
glm::dvec3 flyRound(const Obstacle& obstacle, const glm::dvec3& entry,
                    double length, const glm::dvec3& goal) {
  const glm::dvec3 out = entry - obstacle.centre;
  const glm::dvec3 u =
      glm::length(out) > 0 ? glm::normalize(out) : glm::dvec3(0, 0, 1);
  const glm::dvec3 toGoal = goal - obstacle.centre;
  const double goalDistance = glm::length(toGoal);
  if (goalDistance == 0) return obstacle.centre + u * obstacle.radius;
  const glm::dvec3 w = toGoal / goalDistance;
  const double cosine = std::clamp(glm::dot(u, w), -1.0, 1.0);
  const glm::dvec3 across = w - u * cosine;
  const glm::dvec3 tangent =
      glm::length(across) > 1e-9 ? glm::normalize(across) : perpendicularTo(u);
  const double inSight = goalDistance > obstacle.radius
                             ? std::acos(obstacle.radius / goalDistance)
                             : 0;
  const double arc = std::max(std::acos(cosine) - inSight, 0.0);
  const double angle = std::min(length / obstacle.radius, arc);
  glm::dvec3 at =
      obstacle.centre +
      (u * std::cos(angle) + tangent * std::sin(angle)) * obstacle.radius;
  const double rest = length - angle * obstacle.radius;
  const double straight = glm::length(goal - at);
  if (rest > 0 && goalDistance > obstacle.radius && straight > 0) {
    at += (goal - at) / straight * std::min(rest, straight);
  }
  return at;
}

glm::dvec3 pushedOut(const Obstacle& obstacle, const glm::dvec3& at) {
  const glm::dvec3 out = at - obstacle.centre;
  const double distance = glm::length(out);
  if (distance >= obstacle.radius) return at;
  const glm::dvec3 u = distance > 0 ? out / distance : glm::dvec3(0, 0, 1);
  return obstacle.centre + u * obstacle.radius;
}

// `at` put back outside every body's clearance it lies in. Two moons that
// pass each other may overlap their clearances; a push out of one can then
// land in the other, so the pushes go round again, which brings the camera
// to the rim the two share.
glm::dvec3 clearOfAll(const Scene& scene, const Move& move, glm::dvec3 at) {
  constexpr int kRounds = 8;
  for (int round = 0; round < kRounds; ++round) {
    bool pushed = false;
    forEachObstacle(scene, move, [&](const Obstacle& obstacle) {
      const glm::dvec3 out = pushedOut(obstacle, at);
      pushed = pushed || out != at;
      at = out;
    });
    if (!pushed) break;
  }
  return at;
}

// Where `move`, meant to end at `to` and heading for `goal`, ends outside
// every body's clearance: the first body it runs into is flown round for the
// rest of the move's length, and a camera that a body has come over is put
// back on its surface.
glm::dvec3 keptClear(const Scene& scene, const Move& move, const glm::dvec3& to,
                     const glm::dvec3& goal) {
  const glm::dvec3& from = move.from;
  double firstEntry = std::numeric_limits<double>::infinity();
  Obstacle first{};
  forEachObstacle(scene, move, [&](const Obstacle& obstacle) {
    const double entry = entryAlong(from, to, obstacle);
    if (entry < firstEntry) {
      firstEntry = entry;
      first = obstacle;
    }
  });
  glm::dvec3 end = to;
  if (std::isfinite(firstEntry)) {
    const double length = glm::length(to - from);
    end = flyRound(first, from + (to - from) * firstEntry,
                   length * (1 - firstEntry), goal);
  }
  return clearOfAll(scene, move, end);
}

// The direction from `centre` to the first enabled light that lights
// `object`; none when no light does or the light stands inside it (a star).
std::optional<glm::dvec3> towardsItsLight(const Scene& scene, int object,
                                          const glm::dvec3& centre) {
  for (size_t l = 0; l < scene.lights.size(); ++l) {
    if (!scene.isLitBy(object, int(l))) continue;
    const glm::dvec3 out = scene.lights[l].position - centre;
    if (glm::length(out) <= scene.worldRadius(object)) return std::nullopt;
    return glm::normalize(out);
  }
  return std::nullopt;
}

// A camera at `at` that the body it looks at holds off (its track point lies
// within the body's clearance) and that looks down on more than the body's
// night side is turned about the body's centre towards its light, eased,
// until the light stands at most kFromLightMost degrees from straight
// behind it. Where it ends, it is kept clear of every body.
glm::dvec3 settledSunward(const Scene& scene, const Move& move,
                          const glm::dvec3& at, const glm::dvec3& goal) {
  const auto obstacle = obstacleOf(scene, move, move.aimedAt);
  if (!obstacle || glm::length(goal - obstacle->centre) >= obstacle->radius) {
    return at;
  }
  const auto light = towardsItsLight(scene, move.aimedAt, obstacle->centre);
  const glm::dvec3 out = at - obstacle->centre;
  const double distance = glm::length(out);
  if (!light || distance == 0) return at;
  const glm::dvec3 u = out / distance;
  const double fromLight =
      std::acos(std::clamp(glm::dot(u, *light), -1.0, 1.0));
  const double most = glm::radians(kFromLightMost);
  if (fromLight <= most) return at;
  const glm::dvec3 across = *light - u * glm::dot(u, *light);
  const glm::dvec3 tangent =
      glm::length(across) > 1e-9 ? glm::normalize(across) : perpendicularTo(u);
  const double turn =
      (fromLight - most) * (1 - std::exp(-move.seconds / kSettleSeconds));
  return clearOfAll(
      scene, move,
      obstacle->centre +
          (u * std::cos(turn) + tangent * std::sin(turn)) * distance);
}

// Carries the camera, its aim and its track by a body's move.
void ride(SceneCamera& camera, const glm::dvec3& by) {
  camera.location += by;
  camera.aimPoint += by;
  camera.trackCarried += by;
}

}  // namespace

void advanceSpins(Scene& scene, double seconds) {
  for (SceneObject& object : scene.objects) spin(object, seconds);
}

void aimCamera(Scene& scene, int camera, const glm::dvec3& at) {
  SceneCamera& aimed = scene.cameras[camera];
  scene.pointCamera(camera, at);
  scene.updatePlacements();  // where the bodies stand now
  aimed.ridesWith = bodyHolding(scene, at);
  if (aimed.ridesWith >= 0) {
    aimed.rideFrom = glm::dvec3(scene.placements[aimed.ridesWith][3]);
  }
}

void advanceCamera(Scene& scene, SceneCamera& camera, double seconds) {
  const bool chasing = camera.chaseType == kChaseFollowTrack;
  if (camera.ridesWith >= 0) {
    const glm::dvec3 now(scene.placements[camera.ridesWith][3]);
    if (chasing) ride(camera, now - camera.rideFrom);
    camera.rideFrom = now;
  }
  Move move{camera.location, seconds, -1};
  glm::dvec3 goal = move.from;
  if (chasing) {
    goal = followTrack(scene, camera, seconds);
    // A held camera keeps only the usual clearance.
    move.aimedAt = camera.aimed ? camera.ridesWith : -1;
  } else {
    camera.velocity = glm::dvec3(0.0);
  }
  camera.location = keptClear(scene, move, camera.location, goal);
  if (move.aimedAt >= 0) {
    camera.location = settledSunward(scene, move, camera.location, goal);
  }
  if (camera.aimed) {
    camera.orientation = lookAt(camera.location, camera.aimPoint);
  }
}

}  // namespace engine::gl
