// SPDX-License-Identifier: GPL-2.0-or-later
// The live scene: where every object, light and camera of the loaded world
// stands and what the program has told it, by index. Handles are turned into
// indices (and checked) by GlBackend before they reach here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/gl/world.h"
#include "engine/state3d.h"  // the chase types

namespace engine::gl {

struct SceneObject {
  glm::dvec3 location{0.0};
  glm::dquat rotation{1.0, 0.0, 0.0, 0.0};  // the world's own and every turn
  glm::dquat spin{1.0, 0.0, 0.0, 0.0};      // what the lasting spin has done
  glm::dvec3 spinRate{0.0};                 // degrees a second, own axes
  glm::dvec3 scale{1.0};
  bool enabled = true;
  // Light events (Scene::lightEvents) of the last removal of its lights and
  // of the last light aimed at it; see Scene::isLitBy.
  uint64_t lightsRemovedAt = 0;
  uint64_t lightAimedAt = 0;
};

struct SceneLight {
  glm::dvec3 position{0.0};
  glm::vec3 color{1.0f};
  bool enabled = true;
  int target = -1;  // the object it is aimed at; -1: none in particular
};

struct SceneCamera {
  glm::dvec3 location{0.0};
  glm::dquat orientation{1.0, 0.0, 0.0, 0.0};  // camera to world, no bank
  bool aimed = false;  // keeps looking at aimPoint while it moves
  glm::dvec3 aimPoint{0.0};
  double fieldOfViewDegrees = 60;
  double bankDegrees = 0;
  int32_t chaseType = 0;
  glm::dvec3 speed{0.0};  // its length: the speed along the track
  glm::dvec3 trackOffset{0.0};
  double softness = 0;    // seconds to take up a change of velocity
  double elasticity = 0;  // seconds of easing into the end of the track
  int32_t track = 0;      // track id, 0: none
  size_t nextPoint = 0;
  glm::dvec3 velocity{0.0};
  // The body the camera was last aimed at (-1: none) and where that body
  // stood at the last step: a chasing camera rides along with it, and so
  // does its track, by `trackCarried` since the track was set.
  int ridesWith = -1;
  glm::dvec3 rideFrom{0.0};
  glm::dvec3 trackCarried{0.0};
};

struct Track {
  int32_t id = 0;
  uint32_t firstPoint = 0;
  uint32_t pointCount = 0;
};

struct Scene {
  const World* world = nullptr;
  std::vector<SceneObject> objects;
  std::vector<SceneLight> lights;
  std::vector<SceneCamera> cameras;
  std::vector<Track> tracks;
  std::vector<glm::dvec3> trackPoints;  // all tracks' points, one pool
  // Each object's placement in the world, refreshed by updatePlacements().
  std::vector<glm::dmat4> placements;
  int32_t lastTrackId = 0;
  uint64_t lightEvents = 1;
  // The last light switched on or aimed at no object in particular: it
  // brings back the light of every object whose lights were removed before.
  uint64_t lightsRestoredAt = 0;

  // Starts from the world as loaded; an empty world clears everything.
  void reset(const World* newWorld);

  // Index of the first item of that name, any case; -1 when none.
  int findObject(const char* name) const;
  int findLight(const char* name) const;
  int findCamera(const char* name) const;

  // An object is lit by every enabled light, unless an enabled light is
  // aimed at it (then by the lights aimed at it) or its lights were removed
  // (then by none, so it is drawn evenly, until a light is aimed at it or at
  // no object in particular, or a light is switched on again).
  bool isLitBy(int object, int light) const;
  bool lightsRemoved(int object) const;
  void removeLights(int object);
  // object -1: no object in particular.
  void aimLight(int light, int object);
  void switchLight(int light, bool on);

  // Turns about y: space 1 about the item's own y axis, otherwise about the
  // world's.
  void turnObject(int object, double degrees, int32_t space);
  void turnCamera(int camera, double degrees, int32_t space);
  void pointCamera(int camera, const glm::dvec3& at);

  // -1: the points are unusable.
  int32_t createTrack(const double* points, int32_t count);
  const Track* findTrack(int32_t id) const;
  void deleteTracks();

  void updatePlacements();
  // The radius of the object's mesh in the world, 0 without one.
  double worldRadius(int object) const;
};

// The orientation of a camera at `from` looking at `to`, up being +z.
glm::dquat lookAt(const glm::dvec3& from, const glm::dvec3& to);

// The field of view from top to bottom of a frame `aspect` times as wide as
// high, for a zoom of `degrees` across its wider side (0.5 to 170).
double verticalFieldOfView(double degrees, double aspect);
// World to view space for the camera (looking along -z), bank included.
glm::dmat4 viewOf(const SceneCamera& camera);

}  // namespace engine::gl
