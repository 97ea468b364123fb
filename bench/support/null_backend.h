// SPDX-License-Identifier: GPL-2.0-or-later
// A backend that accepts every call and does nothing, so a benchmark
// measures the program's own work. Look-ups answer 1, renders succeed.
#pragma once

#include "engine/backend.h"

namespace bench {

// Answers each engine call with a constant and keeps no state, so nothing set through one call can
// be read back through another. A benchmark installs an instance before it runs the model or the
// view, and the instance must outlive that use. The derived class changes the result of render
// alone, which sends a frame tick down its longer path.
class NullBackend : public engine::Backend {
 public:
  int32_t loadWorld(const char*, const char*, const char*, int32_t) override {
    return 0;
  }
  int32_t isEngineEmpty() override { return 0; }
  void setPictureQuality(int32_t) override {}
  void setResolution(int32_t, int32_t, int32_t) override {}
  void setAtmosphericEffectIntensity(double) override {}
  // Nonzero counts as a drawn frame, so a tick ends after one pass.
  int32_t render(engine::WindowHandle, int32_t) override { return 1; }
  int32_t cardCheckHardwareSupport() override { return 1; }
  int32_t cardUse(int32_t) override { return 1; }
  // Cameras, objects and lights all share handle 1 whatever the name; this works because no method
  // here looks at its handle.
  int32_t cameraGetUsingName(const char*) override { return 1; }
  int32_t objectGetObjectUsingName(const char*) override { return 1; }
  int32_t lightGetUsingName(const char*) override { return 1; }
  void objectSetLocation(int32_t, double, double, double) override {}
  void objectRotateY(int32_t, double, int32_t) override {}
  void objectSetPhysicsRotation(int32_t, int32_t, double, double,
                                double) override {}
  void objectEnable(int32_t) override {}
  void objectDisable(int32_t) override {}
  void objectRemoveLight(int32_t) override {}
  void lightDisable(int32_t, int32_t) override {}
  void lightSetEntityToLight(int32_t, int32_t) override {}
  void cameraSetLocation(int32_t, double, double, double) override {}
  // The outputs must be written, or the caller would read indeterminate values. After
  // cameraSetLocation(1, 5, 6, 7) this still gives 0, 0, 0.
  void cameraGetLocation(int32_t, double* x, double* y, double* z) override {
    *x = *y = *z = 0;
  }
  void cameraPointAt(int32_t, double, double, double) override {}
  void cameraRotateY(int32_t, double, int32_t) override {}
  void cameraSetChaseSoftness(int32_t, double) override {}
  void cameraSetElasticity(int32_t, double) override {}
  double cameraSetZoom(int32_t, double) override { return 0; }
  double cameraSetBank(int32_t, double) override { return 0; }
  void cameraSetChaseType(int32_t, int32_t) override {}
  void cameraSetSpeed(int32_t, double*) override {}
  void cameraSetTrackOffset(int32_t, double*) override {}
  void cameraSetTrack(int32_t, int32_t) override {}
  void trackDeleteAll() override {}
  // The points are neither read nor kept, so the caller's array may go once this returns.
  int32_t trackCreate(const char*, int32_t, double*, int32_t) override {
    return 1;
  }
};

// Renders that draw no frame, so every frame tick runs all three passes.
class NoFrameBackend : public NullBackend {
 public:
  int32_t render(engine::WindowHandle, int32_t) override { return 0; }
};

}  // namespace bench
