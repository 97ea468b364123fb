// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/gl/scene.h"

#include <strings.h>  // Required for: strcasecmp

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine::gl {
namespace {

// Within this bound createTrack's index 3 * i + 2 stays far below the limit of int32_t.
constexpr int32_t kMaxTrackPoints = 1 << 20;

template <typename Items>
int findByName(const Items& items, const char* name) {
  if (name == nullptr) return -1;
  for (size_t i = 0; i < items.size(); ++i) {
    if (strcasecmp(items[i].name.c_str(), name) == 0) return int(i);
  }
  return -1;
}

glm::dquat turnAboutY(const glm::dquat& rotation, double degrees,
                      int32_t space) {
  const glm::dquat turn =
      glm::angleAxis(glm::radians(degrees), glm::dvec3(0, 1, 0));
  // Multiplied on the right, the turn acts before the rotation and so about the item's own y axis;
  // on the left it acts after it, about the world's. Normalising keeps rounding errors from
  // building up over many turns.
  return glm::normalize(space == 1 ? rotation * turn : turn * rotation);
}

}  // namespace

glm::dquat lookAt(const glm::dvec3& from, const glm::dvec3& to) {
  const glm::dvec3 direction = to - from;
  if (glm::length(direction) == 0) return glm::dquat(1, 0, 0, 0);
  const glm::dvec3 forward = glm::normalize(direction);
  glm::dvec3 up(0, 0, 1);
  // Looking straight up or down, the cross product with z all but vanishes and could not be
  // normalised, so y serves as up.
  if (glm::length(glm::cross(forward, up)) < 1e-9) up = glm::dvec3(0, 1, 0);
  const glm::dvec3 right = glm::normalize(glm::cross(forward, up));
  const glm::dvec3 trueUp = glm::cross(right, forward);
  // The columns are where the camera's x, y and z axes point; z is -forward because the camera
  // looks along -z.
  return glm::normalize(glm::quat_cast(glm::dmat3(right, trueUp, -forward)));
}

double verticalFieldOfView(double degrees, double aspect) {
  const double wide = glm::radians(std::clamp(degrees, 0.5, 170.0));
  if (aspect <= 1) return wide;
  // Halves the angle because the tangent measures from the middle of the frame: 90 degrees at
  // aspect 2 gives tan 45 = 1, halved to 0.5, so 2 * atan(0.5), about 53.1 degrees.
  return 2 * std::atan(std::tan(wide / 2) / aspect);
}

glm::dmat4 viewOf(const SceneCamera& camera) {
  const glm::dquat roll =
      glm::angleAxis(glm::radians(camera.bankDegrees), glm::dvec3(0, 0, -1));
  const glm::dmat4 rotation = glm::mat4_cast(camera.orientation * roll);
  // For a pure rotation the transpose is the inverse, which holds only while the orientation has
  // unit length.
  return glm::transpose(rotation) *
         glm::translate(glm::dmat4(1.0), -camera.location);
}

void Scene::reset(const World* newWorld) {
  // Only the pointer is kept, and names, parents and meshes are read through it later, so the
  // world must outlive its use here.
  world = newWorld;
  objects.clear();
  lights.clear();
  cameras.clear();
  deleteTracks();
  lastTrackId = 0;
  lightEvents = 1;
  lightsRestoredAt = 0;
  placements.clear();
  if (world == nullptr) return;
  // Objects are added in the world's order, so an index from findObject fits both lists; lights
  // and cameras follow the same rule.
  for (const ObjectNode& node : world->objects) {
    SceneObject object;
    object.location = node.location;
    object.rotation = node.rotation;
    object.scale = node.scale;
    objects.push_back(object);
  }
  for (const LightNode& node : world->lights) {
    SceneLight light;
    light.position = node.position;
    light.color = node.color;
    lights.push_back(light);
  }
  for (const CameraNode& node : world->cameras) {
    SceneCamera camera;
    camera.location = node.position;
    camera.orientation = node.rotation;
    camera.fieldOfViewDegrees = node.fieldOfViewDegrees;
    cameras.push_back(camera);
  }
  placements.assign(objects.size(), glm::dmat4(1.0));
  updatePlacements();
}

int Scene::findObject(const char* name) const {
  return world ? findByName(world->objects, name) : -1;
}
int Scene::findLight(const char* name) const {
  return world ? findByName(world->lights, name) : -1;
}
int Scene::findCamera(const char* name) const {
  return world ? findByName(world->cameras, name) : -1;
}

bool Scene::isLitBy(int object, int light) const {
  if (!lights[light].enabled || lightsRemoved(object)) return false;
  // With lights 0 and 1 enabled and 1 aimed at object 3, object 3 is lit by 1 alone, while object
  // 5 is still lit by both.
  const bool aimedAtIt =
      std::any_of(lights.begin(), lights.end(), [&](const SceneLight& other) {
        return other.enabled && other.target == object;
      });
  return !aimedAtIt || lights[light].target == object;
}

bool Scene::lightsRemoved(int object) const {
  const SceneObject& lit = objects[object];
  // The latest event wins: lights removed at event 2 and one aimed at the object at 3 leave it
  // lit; a removal at 4 darkens it again. An object never touched compares 0 with at least 0 and
  // counts as not removed.
  return lit.lightsRemovedAt > std::max(lit.lightAimedAt, lightsRestoredAt);
}

void Scene::removeLights(int object) {
  objects[object].lightsRemovedAt = ++lightEvents;
}

void Scene::aimLight(int light, int object) {
  lights[light].target = object;
  if (object >= 0) {
    objects[object].lightAimedAt = ++lightEvents;
  } else {
    lightsRestoredAt = ++lightEvents;
  }
}

void Scene::switchLight(int light, bool on) {
  // Only a change from off to on counts as an event, so the old state must be read before it is
  // overwritten.
  if (on && !lights[light].enabled) lightsRestoredAt = ++lightEvents;
  lights[light].enabled = on;
}

void Scene::turnObject(int object, double degrees, int32_t space) {
  objects[object].rotation =
      turnAboutY(objects[object].rotation, degrees, space);
}

void Scene::turnCamera(int camera, double degrees, int32_t space) {
  SceneCamera& turned = cameras[camera];
  turned.orientation = turnAboutY(turned.orientation, degrees, space);
  // A turn by hand ends the hold on aimPoint that pointCamera set.
  turned.aimed = false;
}

void Scene::pointCamera(int camera, const glm::dvec3& at) {
  SceneCamera& aimed = cameras[camera];
  aimed.aimed = true;
  aimed.aimPoint = at;
  aimed.orientation = lookAt(aimed.location, at);
}

int32_t Scene::createTrack(const double* points, int32_t count) {
  if (points == nullptr || count <= 0 || count > kMaxTrackPoints) return -1;
  Track track;
  track.id = ++lastTrackId;
  // An offset stays valid when the shared pool grows and moves: after a first track of 4 points,
  // the next starts at 4.
  track.firstPoint = uint32_t(trackPoints.size());
  track.pointCount = uint32_t(count);
  for (int32_t i = 0; i < count; ++i) {
    trackPoints.emplace_back(points[3 * i], points[3 * i + 1],
                             points[3 * i + 2]);
  }
  tracks.push_back(track);
  return track.id;
}

// The pointer reaches into `tracks`, so it must not be kept across createTrack, deleteTracks or
// reset.
const Track* Scene::findTrack(int32_t id) const {
  for (const Track& track : tracks) {
    if (track.id == id) return &track;
  }
  return nullptr;
}

void Scene::deleteTracks() {
  // clear() keeps the storage, so the program's track of every pass costs
  // no allocation once the pool has grown.
  tracks.clear();
  trackPoints.clear();
}

// Runs in one pass, so a parent must come before its children in the world's list; otherwise a
// child is placed by its parent's previous matrix.
void Scene::updatePlacements() {
  for (size_t i = 0; i < objects.size(); ++i) {
    const SceneObject& object = objects[i];
    // Read from right to left: scale, spin, rotation, then location, so the spin turns about the
    // object's own axes.
    glm::dmat4 local = glm::translate(glm::dmat4(1.0), object.location) *
                       glm::mat4_cast(object.rotation * object.spin);
    local = glm::scale(local, object.scale);
    const int parent = world->objects[i].parent;
    placements[i] = parent >= 0 ? placements[parent] * local : local;
  }
}

double Scene::worldRadius(int object) const {
  const int mesh = world->objects[object].mesh;
  if (mesh < 0) return 0;
  const glm::dmat4& placement = placements[object];
  // The first three columns' lengths are the scales along the object's axes, parents included; the
  // largest counts, so radius 5 scaled by (1, 2, 3) gives 15. It is as current as the last
  // updatePlacements.
  const double scale = std::max({glm::length(glm::dvec3(placement[0])),
                                 glm::length(glm::dvec3(placement[1])),
                                 glm::length(glm::dvec3(placement[2]))});
  return world->meshes[mesh].radius * scale;
}

}  // namespace engine::gl
