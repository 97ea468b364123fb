// SPDX-License-Identifier: GPL-2.0-or-later
// RecordingBackend: the engine the unit tests install. It accepts every call,
// logs it as one line of text (name and arguments, as the program passed
// them) and answers from a script, so a test pins down the exact sequence of
// engine calls a piece of the program makes.
//
//   STATE_object_set_location(7,8685,0,1000000)
//   STATE_object_get_object_using_name("mercury")
//   STATE_camera_set_speed(1,[0.2,0.25,0.3333333333333333])
//   STATE_track_create("New_track",0,[[1,2,3],[4,5,6]],2)
//
// Reals are written in the shortest fixed notation that reads back to the
// same double, so 0.1, -0.1, 1/3 and whole numbers are told apart exactly.
#pragma once

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/backend.h"

namespace test {

class RecordingBackend : public engine::Backend {
 public:
  // --- the log ---
  const std::vector<std::string>& log() const { return log_; }
  void clearLog() { log_.clear(); }
  // The logged calls of one function, in order (its lines whole).
  std::vector<std::string> callsTo(std::string_view function) const;

  // --- the script ---
  // The handle every look-up of `name` answers (cameras, objects, lights and
  // tracks share one table): the same for any letter case and stable for the
  // backend's life; handles are given out 1, 2, 3, ... in order of first use.
  int32_t handleOf(std::string_view name);
  // Look-ups of `name` answer 0 from now on, as for a name the world lacks.
  void forget(std::string_view name);

  // Answers of the functions that return a value, by function name, e.g.
  // "STATE_engine_render". Queued answers come first, one per call; then the
  // standing answer. Defaults: load_world 0, is_engine_empty 0, render 1,
  // card_check_hardware_support 1, card_use 1, set_zoom 0, set_bank 0.
  void answer(std::string_view function, double standing);
  void queue(std::string_view function, std::initializer_list<double> answers);

  // The n-th call of `function` from now on (1 = the next one) is logged and
  // then throws std::runtime_error(message); the calls after it do not throw.
  void throwOn(std::string_view function, int nth,
               std::string message = "scripted engine failure");

  // What STATE_camera_get_location reports for `camera`: the last location
  // set through STATE_camera_set_location, or this one if set later.
  void setCameraLocation(int32_t camera, double x, double y, double z);

  // --- engine::Backend ---
  int32_t loadWorld(const char* file, const char* unused,
                    const char* bitmapFolder, int32_t flags) override;
  int32_t isEngineEmpty() override;
  void setPictureQuality(int32_t quality) override;
  void setResolution(int32_t width, int32_t height, int32_t bits) override;
  void setAtmosphericEffectIntensity(double intensity) override;
  int32_t render(engine::WindowHandle window, int32_t camera) override;
  int32_t cardCheckHardwareSupport() override;
  int32_t cardUse(int32_t on) override;
  int32_t cameraGetUsingName(const char* name) override;
  int32_t objectGetObjectUsingName(const char* name) override;
  int32_t lightGetUsingName(const char* name) override;
  void objectSetLocation(int32_t object, double x, double y, double z) override;
  void objectRotateY(int32_t object, double degrees, int32_t space) override;
  void objectSetPhysicsRotation(int32_t object, int32_t on, double x, double y,
                                double z) override;
  void objectEnable(int32_t object) override;
  void objectDisable(int32_t object) override;
  void objectRemoveLight(int32_t object) override;
  void lightDisable(int32_t light, int32_t off) override;
  void lightSetEntityToLight(int32_t light, int32_t object) override;
  void cameraSetLocation(int32_t camera, double x, double y, double z) override;
  void cameraGetLocation(int32_t camera, double* x, double* y,
                         double* z) override;
  void cameraPointAt(int32_t camera, double x, double y, double z) override;
  void cameraRotateY(int32_t camera, double degrees, int32_t space) override;
  void cameraSetChaseSoftness(int32_t camera, double softness) override;
  void cameraSetElasticity(int32_t camera, double elasticity) override;
  double cameraSetZoom(int32_t camera, double fieldOfViewDegrees) override;
  double cameraSetBank(int32_t camera, double degrees) override;
  void cameraSetChaseType(int32_t camera, int32_t type) override;
  void cameraSetSpeed(int32_t camera, double* speedXyz) override;
  void cameraSetTrackOffset(int32_t camera, double* offsetXyz) override;
  void cameraSetTrack(int32_t camera, int32_t track) override;
  void trackDeleteAll() override;
  int32_t trackCreate(const char* name, int32_t flags, double* pointsXyz,
                      int32_t pointCount) override;

 private:
  struct Answers {
    std::deque<double> queued;
    double standing = 0;
  };
  struct PendingThrow {
    int callsLeft;
    std::string message;
  };
  struct Point {
    double x = 0, y = 0, z = 0;
  };

  // Logs `function(arguments)` and throws if the script says so.
  void record(std::string_view function, std::string arguments);
  double answerOf(std::string_view function);
  int32_t lookUp(std::string_view function, const char* name);

  std::vector<std::string> log_;
  std::map<std::string, int32_t> handles_;  // by lower-case name
  std::map<std::string, Answers, std::less<>> answers_;
  std::map<std::string, PendingThrow, std::less<>> throws_;
  std::map<int32_t, Point> cameraLocations_;
};

// Installs a backend for the life of the scope.
class ScopedBackend {
 public:
  explicit ScopedBackend(engine::Backend& backend) { engine::install(backend); }
  ~ScopedBackend() { engine::uninstall(); }
  ScopedBackend(const ScopedBackend&) = delete;
  ScopedBackend& operator=(const ScopedBackend&) = delete;
};

// The text form of a real as the log writes it.
std::string formatReal(double value);

// Splits a block of text into lines, dropping blank lines and the leading
// blanks of each line, so expected logs can be written as raw strings.
std::vector<std::string> lines(std::string_view text);

// Succeeds when `actual` equals `expected`; otherwise fails with a line diff
// ("-" expected but missing, "+" logged but not expected).
::testing::AssertionResult logMatches(const std::vector<std::string>& actual,
                                      const std::vector<std::string>& expected);

}  // namespace test
