// SPDX-License-Identifier: GPL-2.0-or-later
// Forwards every STATE_* call to the installed backend.
#include "engine/state3d.h"

#include <cstdio>   // Required for: std::fprintf
#include <cstdlib>  // Required for: std::abort

#include "engine/backend.h"

namespace engine {
namespace {
// Holds one shared backend pointer and sends the flat engine calls through it. install sets the
// pointer; each STATE_ function then goes through BACKEND, which checks it before the matching
// member is called with the same arguments in the same order. Results come back unchanged. install
// must therefore run before the first STATE_ call, and no such call may follow uninstall until
// another install.
Backend* current = nullptr;

// Turns the pointer into a reference, so the forwarding functions need no null test of their own.
// With nothing installed it prints the caller's name and does not return.
Backend& require(const char* function) {
  if (current == nullptr) {
    std::fprintf(stderr, "%s: no engine backend is installed\n", function);
    std::abort();
  }
  return *current;
}
}  // namespace

// Only the address is kept, so the backend must stay alive until uninstall or until another
// install replaces it. A second install takes over without any call to the first backend.
void install(Backend& backend) { current = &backend; }
void uninstall() { current = nullptr; }
// Gives null when nothing is installed instead of aborting, so it can be asked before install.
Backend* installed() { return current; }

}  // namespace engine

// This has to be a macro: __func__ is taken inside the calling function, so the abort message
// names, for example, STATE_engine_render. In a shared helper function it would name the helper.
#define BACKEND engine::require(__func__)

int32_t STATE_engine_load_world(const char* file, const char* unused,
                                const char* bitmapFolder, int32_t flags) {
  return BACKEND.loadWorld(file, unused, bitmapFolder, flags);
}
int32_t STATE_engine_is_engine_empty() { return BACKEND.isEngineEmpty(); }
void STATE_engine_set_picture_quality(int32_t quality) {
  BACKEND.setPictureQuality(quality);
}
void STATE_engine_set_resolution(int32_t width, int32_t height, int32_t bits) {
  BACKEND.setResolution(width, height, bits);
}
void STATE_engine_set_atmospheric_effect_intensity(double intensity) {
  BACKEND.setAtmosphericEffectIntensity(intensity);
}
int32_t STATE_engine_render(engine::WindowHandle window, int32_t camera) {
  return BACKEND.render(window, camera);
}

int32_t STATE_3D_card_check_hardware_support() {
  return BACKEND.cardCheckHardwareSupport();
}
int32_t STATE_3D_card_use(int32_t on) { return BACKEND.cardUse(on); }

int32_t STATE_camera_get_using_name(const char* name) {
  return BACKEND.cameraGetUsingName(name);
}
int32_t STATE_object_get_object_using_name(const char* name) {
  return BACKEND.objectGetObjectUsingName(name);
}
int32_t STATE_light_get_using_name(const char* name) {
  return BACKEND.lightGetUsingName(name);
}

// Handles are not tested here: the 0 of a failed look-up would go on to the backend like any other
// object.
void STATE_object_set_location(int32_t object, double x, double y, double z) {
  BACKEND.objectSetLocation(object, x, y, z);
}
void STATE_object_rotate_y(int32_t object, double degrees, int32_t space) {
  BACKEND.objectRotateY(object, degrees, space);
}
void STATE_object_set_physics_rotation(int32_t object, int32_t on, double x,
                                       double y, double z) {
  BACKEND.objectSetPhysicsRotation(object, on, x, y, z);
}
void STATE_object_enable(int32_t object) { BACKEND.objectEnable(object); }
void STATE_object_disable(int32_t object) { BACKEND.objectDisable(object); }
void STATE_object_remove_light(int32_t object) {
  BACKEND.objectRemoveLight(object);
}

void STATE_light_disable(int32_t light, int32_t off) {
  BACKEND.lightDisable(light, off);
}
void STATE_light_set_entity_to_light(int32_t light, int32_t object) {
  BACKEND.lightSetEntityToLight(light, object);
}

void STATE_camera_set_location(int32_t camera, double x, double y, double z) {
  BACKEND.cameraSetLocation(camera, x, y, z);
}
// The pointers are passed on as they are and nothing is written through them here, so any result
// comes from cameraGetLocation.
void STATE_camera_get_location(int32_t camera, double* x, double* y,
                               double* z) {
  BACKEND.cameraGetLocation(camera, x, y, z);
}
void STATE_camera_point_at(int32_t camera, double x, double y, double z) {
  BACKEND.cameraPointAt(camera, x, y, z);
}
void STATE_camera_rotate_y(int32_t camera, double degrees, int32_t space) {
  BACKEND.cameraRotateY(camera, degrees, space);
}
void STATE_camera_set_chase_softness(int32_t camera, double softness) {
  BACKEND.cameraSetChaseSoftness(camera, softness);
}
void STATE_camera_set_elasticity(int32_t camera, double elasticity) {
  BACKEND.cameraSetElasticity(camera, elasticity);
}
double STATE_camera_set_zoom(int32_t camera, double fieldOfViewDegrees) {
  return BACKEND.cameraSetZoom(camera, fieldOfViewDegrees);
}
double STATE_camera_set_bank(int32_t camera, double degrees) {
  return BACKEND.cameraSetBank(camera, degrees);
}
void STATE_camera_set_chase_type(int32_t camera, int32_t type) {
  BACKEND.cameraSetChaseType(camera, type);
}
void STATE_camera_set_speed(int32_t camera, double* speedXyz) {
  BACKEND.cameraSetSpeed(camera, speedXyz);
}
void STATE_camera_set_track_offset(int32_t camera, double* offsetXyz) {
  BACKEND.cameraSetTrackOffset(camera, offsetXyz);
}
void STATE_camera_set_track(int32_t camera, int32_t track) {
  BACKEND.cameraSetTrack(camera, track);
}

void STATE_track_delete_all() { BACKEND.trackDeleteAll(); }
// pointsXyz and pointCount are not checked against each other here, so the caller must keep them
// in step.
int32_t STATE_track_create(const char* name, int32_t flags, double* pointsXyz,
                           int32_t pointCount) {
  return BACKEND.trackCreate(name, flags, pointsXyz, pointCount);
}
