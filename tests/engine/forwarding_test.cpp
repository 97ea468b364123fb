// SPDX-License-Identifier: GPL-2.0-or-later
// Every STATE_* function reaches the installed backend with its arguments
// and hands back the backend's result unchanged.
#include <cmath>
#include <functional>
#include <limits>

#include <gtest/gtest.h>

#include "engine/state3d.h"
#include "tests/support/recording_backend.h"

namespace {

// Returned by the calls that have no result of their own. NaN compares unequal even to itself, so
// a row that names a function but forgets its answer fails instead of passing by chance.
constexpr double kNoResult = std::numeric_limits<double>::quiet_NaN();

// The table test runs call, compares the recorder's log with logged and, when function is set, the
// returned value with answer. Rows that leave out the last two members get null and NaN, and their
// result is ignored there.
struct Forwarding {
  const char* logged;              // the line the backend received
  std::function<double()> call;    // makes the call, returns its result
  const char* function = nullptr;  // scripted answer for calls with a result
  double answer = kNoResult;
};

// Passed with the count 2, so it reads as two points of three coordinates: [1,2,3] and
// [-4.5,0.1,1000000].
double points[6] = {1, 2, 3, -4.5, 0.1, 1e6};
double triple[3] = {0.2, 0.25, 1.0 / 3};

// The arguments within a row differ from one another, so two passed on in the wrong order change
// the logged line: 800,600 would become 600,800.
const Forwarding kCases[] = {
    // World and frame
    {R"(STATE_engine_load_world("Heliovex.wld","","Bitmaps",0))",
     [] { return STATE_engine_load_world("Heliovex.wld", "", "Bitmaps", 0); },
     "STATE_engine_load_world", -7},
    {"STATE_engine_is_engine_empty()",
     [] { return STATE_engine_is_engine_empty(); },
     "STATE_engine_is_engine_empty", 3},
    {"STATE_engine_set_picture_quality(480000)",
     [] {
       STATE_engine_set_picture_quality(480000);
       return kNoResult;
     }},
    {"STATE_engine_set_resolution(800,600,16)",
     [] {
       STATE_engine_set_resolution(800, 600, 16);
       return kNoResult;
     }},
    {"STATE_engine_set_atmospheric_effect_intensity(0.01)",
     [] {
       // 0.01 has no exact binary form: squeezed through a float it would become about
       // 0.0099999998 and no longer log as 0.01.
       STATE_engine_set_atmospheric_effect_intensity(0.01);
       return kNoResult;
     }},
    {"STATE_engine_render(77,5)", [] { return STATE_engine_render(77, 5); },
     "STATE_engine_render", 0},
    // The 3D card
    {"STATE_3D_card_check_hardware_support()",
     [] { return STATE_3D_card_check_hardware_support(); },
     "STATE_3D_card_check_hardware_support", 0},
    {"STATE_3D_card_use(1)", [] { return STATE_3D_card_use(1); },
     "STATE_3D_card_use", -1},
    // Look-ups answer the script's handle for the name
    {R"(STATE_camera_get_using_name("camera"))",
     [] { return STATE_camera_get_using_name("camera"); }},
    {R"(STATE_object_get_object_using_name("Mercury"))",
     [] { return STATE_object_get_object_using_name("Mercury"); }},
    {R"(STATE_light_get_using_name("NewLight1"))",
     [] { return STATE_light_get_using_name("NewLight1"); }},
    // Objects
    {"STATE_object_set_location(7,8685,-0.1,1000000)",
     [] {
       STATE_object_set_location(7, 8685, -0.1, 1000000);
       return kNoResult;
     }},
    {"STATE_object_rotate_y(7,-8,1)",
     [] {
       STATE_object_rotate_y(7, -8, 1);
       return kNoResult;
     }},
    {"STATE_object_set_physics_rotation(7,1,-0.1,0.1,2)",
     [] {
       STATE_object_set_physics_rotation(7, 1, -0.1, 0.1, 2);
       return kNoResult;
     }},
    {"STATE_object_enable(7)",
     [] {
       STATE_object_enable(7);
       return kNoResult;
     }},
    {"STATE_object_disable(7)",
     [] {
       STATE_object_disable(7);
       return kNoResult;
     }},
    {"STATE_object_remove_light(7)",
     [] {
       STATE_object_remove_light(7);
       return kNoResult;
     }},
    // Lights
    {"STATE_light_disable(3,1)",
     [] {
       STATE_light_disable(3, 1);
       return kNoResult;
     }},
    {"STATE_light_set_entity_to_light(3,0)",
     [] {
       STATE_light_set_entity_to_light(3, 0);
       return kNoResult;
     }},
    // Cameras
    {"STATE_camera_set_location(1,1024,768,1010000)",
     [] {
       STATE_camera_set_location(1, 1024, 768, 1010000);
       return kNoResult;
     }},
    {"STATE_camera_point_at(1,12,-2,1000000)",
     [] {
       STATE_camera_point_at(1, 12, -2, 1000000);
       return kNoResult;
     }},
    {"STATE_camera_rotate_y(1,23,2)",
     [] {
       // The log writes a whole double without a fraction, so 23.0 is expected as 23.
       STATE_camera_rotate_y(1, 23.0, 2);
       return kNoResult;
     }},
    {"STATE_camera_set_chase_softness(1,0.001)",
     [] {
       STATE_camera_set_chase_softness(1, 0.001);
       return kNoResult;
     }},
    {"STATE_camera_set_elasticity(1,0.001)",
     [] {
       STATE_camera_set_elasticity(1, 0.001);
       return kNoResult;
     }},
    {"STATE_camera_set_zoom(1,90)", [] { return STATE_camera_set_zoom(1, 90); },
     "STATE_camera_set_zoom", 0.5},
    {"STATE_camera_set_bank(1,-180)",
     [] { return STATE_camera_set_bank(1, -180); }, "STATE_camera_set_bank",
     -0.25},
    {"STATE_camera_set_chase_type(1,135)",
     [] {
       STATE_camera_set_chase_type(1, 135);
       return kNoResult;
     }},
    {"STATE_camera_set_speed(1,[0.2,0.25,0.3333333333333333])",
     [] {
       // The array is logged by its three elements, not its address, so the row also checks what
       // the pointer leads to.
       STATE_camera_set_speed(1, triple);
       return kNoResult;
     }},
    {"STATE_camera_set_track_offset(1,[0.2,0.25,0.3333333333333333])",
     [] {
       STATE_camera_set_track_offset(1, triple);
       return kNoResult;
     }},
    {"STATE_camera_set_track(1,9)",
     [] {
       STATE_camera_set_track(1, 9);
       return kNoResult;
     }},
    // Tracks
    {"STATE_track_delete_all()",
     [] {
       STATE_track_delete_all();
       return kNoResult;
     }},
    {R"(STATE_track_create("New_track",0,[[1,2,3],[-4.5,0.1,1000000]],2))",
     [] { return STATE_track_create("New_track", 0, points, 2); }},
};

TEST(EngineForwarding, EveryFunctionPassesItsArgumentsAndResult) {
  test::RecordingBackend recorder;
  // Declared after recorder and so destroyed before it; the other order would leave it referring
  // to a backend already gone.
  test::ScopedBackend installed(recorder);
  for (const Forwarding& c : kCases) {
    SCOPED_TRACE(c.logged);
    if (c.function) recorder.answer(c.function, c.answer);
    // Each row starts with an empty log, so lines of earlier rows can't count. The scripted answer
    // has to outlast this call, since it is set just before.
    recorder.clearLog();
    const double result = c.call();
    EXPECT_TRUE(test::logMatches(recorder.log(), {c.logged}));
    if (c.function) {
      // Exact equality fits, since the scripted values are exact in a double. The fractions 0.5
      // and -0.25 would turn to 0 if a result went through an int.
      EXPECT_EQ(result, c.answer);
    }
  }
}

TEST(EngineForwarding, LookUpsReturnTheBackendsHandle) {
  test::RecordingBackend recorder;
  test::ScopedBackend installed(recorder);
  // The handle is asked for under another spelling, Mercury against mercury, so this also needs
  // the recorder to ignore case in names.
  EXPECT_EQ(STATE_object_get_object_using_name("Mercury"),
            recorder.handleOf("mercury"));
  EXPECT_EQ(STATE_light_get_using_name("NewLight1"),
            recorder.handleOf("NEWLIGHT1"));
  EXPECT_EQ(STATE_track_create("New_track", 0, points, 2),
            recorder.handleOf("New_track"));
}

TEST(EngineForwarding, CameraLocationComesBackThroughTheOutArguments) {
  test::RecordingBackend recorder;
  test::ScopedBackend installed(recorder);
  recorder.setCameraLocation(4, 1.5, -2, 1e6);
  // Zero is none of the expected values, so an out argument left unwritten fails; the three also
  // differ from each other, so swapped ones fail too.
  double x = 0, y = 0, z = 0;
  STATE_camera_get_location(4, &x, &y, &z);
  EXPECT_EQ(x, 1.5);
  EXPECT_EQ(y, -2);
  EXPECT_EQ(z, 1e6);
  EXPECT_TRUE(
      test::logMatches(recorder.log(), {"STATE_camera_get_location(4)"}));
}

TEST(EngineForwardingDeathTest, ACallWithoutABackendAbortsNamingTheFunction) {
  // Makes sure that no backend is left, whatever ran before. EXPECT_DEATH then makes the call in a
  // child process, so the abort doesn't end the test run, and matches the message against the
  // child's stderr.
  engine::uninstall();
  EXPECT_DEATH(STATE_engine_render(1, 1),
               "STATE_engine_render: no engine backend is installed");
}

}  // namespace
