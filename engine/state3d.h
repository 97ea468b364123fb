// SPDX-License-Identifier: GPL-2.0-or-later
// The engine functions the program calls: the one flat API between the
// window and whatever draws the scene. Each call forwards to the installed
// engine::Backend (engine/backend.h); calling one before a backend has been
// installed is a programming error and aborts with a message.
//
// Handles are 32-bit integers for objects, cameras, lights and tracks; 0 is
// "none". Points are three reals (x, y, z) in world units, z being the height.
#pragma once

#include <cstdint>

namespace engine {
// The native window the engine renders into, as the program identifies it.
using WindowHandle = std::intptr_t;

// The chase types of STATE_camera_set_chase_type that the program uses:
// follow the camera's track towards its end, or hold still.
inline constexpr int32_t kChaseFollowTrack = 135;
inline constexpr int32_t kChaseHold = 1;
}  // namespace engine

// World and frame
int32_t STATE_engine_load_world(const char* file, const char* unused,
                                const char* bitmapFolder, int32_t flags);
int32_t STATE_engine_is_engine_empty();
void STATE_engine_set_picture_quality(int32_t quality);
void STATE_engine_set_resolution(int32_t width, int32_t height, int32_t bits);
void STATE_engine_set_atmospheric_effect_intensity(double intensity);
int32_t STATE_engine_render(engine::WindowHandle window, int32_t camera);

// The accelerated ("3D card") path
int32_t STATE_3D_card_check_hardware_support();
int32_t STATE_3D_card_use(int32_t on);

// Look-ups by name (case-insensitive; 0 when not found)
int32_t STATE_camera_get_using_name(const char* name);
int32_t STATE_object_get_object_using_name(const char* name);
int32_t STATE_light_get_using_name(const char* name);

// Objects
void STATE_object_set_location(int32_t object, double x, double y, double z);
void STATE_object_rotate_y(int32_t object, double degrees, int32_t space);
void STATE_object_set_physics_rotation(int32_t object, int32_t on, double x,
                                       double y, double z);
void STATE_object_enable(int32_t object);
void STATE_object_disable(int32_t object);
void STATE_object_remove_light(int32_t object);

// Lights
void STATE_light_disable(int32_t light, int32_t off);
void STATE_light_set_entity_to_light(int32_t light, int32_t object);

// Cameras
void STATE_camera_set_location(int32_t camera, double x, double y, double z);
void STATE_camera_get_location(int32_t camera, double* x, double* y, double* z);
void STATE_camera_point_at(int32_t camera, double x, double y, double z);
void STATE_camera_rotate_y(int32_t camera, double degrees, int32_t space);
void STATE_camera_set_chase_softness(int32_t camera, double softness);
void STATE_camera_set_elasticity(int32_t camera, double elasticity);
double STATE_camera_set_zoom(int32_t camera, double fieldOfViewDegrees);
double STATE_camera_set_bank(int32_t camera, double degrees);
void STATE_camera_set_chase_type(int32_t camera, int32_t type);
void STATE_camera_set_speed(int32_t camera, double* speedXyz);
void STATE_camera_set_track_offset(int32_t camera, double* offsetXyz);
void STATE_camera_set_track(int32_t camera, int32_t track);

// Tracks
void STATE_track_delete_all();
int32_t STATE_track_create(const char* name, int32_t flags, double* pointsXyz,
                           int32_t pointCount);
