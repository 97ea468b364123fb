// SPDX-License-Identifier: GPL-2.0-or-later
// The interface every engine implements: one virtual per function of
// engine/state3d.h, with the same arguments and results. The GL engine
// (engine/gl/) is the real one; tests install a recording one.
#pragma once

#include <cstdint>

#include "engine/state3d.h"

namespace engine {

class Backend {
 public:
  virtual ~Backend() = default;

  virtual int32_t loadWorld(const char* file, const char* unused,
                            const char* bitmapFolder, int32_t flags) = 0;
  virtual int32_t isEngineEmpty() = 0;
  virtual void setPictureQuality(int32_t quality) = 0;
  virtual void setResolution(int32_t width, int32_t height, int32_t bits) = 0;
  virtual void setAtmosphericEffectIntensity(double intensity) = 0;
  virtual int32_t render(WindowHandle window, int32_t camera) = 0;

  virtual int32_t cardCheckHardwareSupport() = 0;
  virtual int32_t cardUse(int32_t on) = 0;

  virtual int32_t cameraGetUsingName(const char* name) = 0;
  virtual int32_t objectGetObjectUsingName(const char* name) = 0;
  virtual int32_t lightGetUsingName(const char* name) = 0;

  virtual void objectSetLocation(int32_t object, double x, double y,
                                 double z) = 0;
  virtual void objectRotateY(int32_t object, double degrees, int32_t space) = 0;
  virtual void objectSetPhysicsRotation(int32_t object, int32_t on, double x,
                                        double y, double z) = 0;
  virtual void objectEnable(int32_t object) = 0;
  virtual void objectDisable(int32_t object) = 0;
  virtual void objectRemoveLight(int32_t object) = 0;

  virtual void lightDisable(int32_t light, int32_t off) = 0;
  virtual void lightSetEntityToLight(int32_t light, int32_t object) = 0;

  virtual void cameraSetLocation(int32_t camera, double x, double y,
                                 double z) = 0;
  virtual void cameraGetLocation(int32_t camera, double* x, double* y,
                                 double* z) = 0;
  virtual void cameraPointAt(int32_t camera, double x, double y, double z) = 0;
  virtual void cameraRotateY(int32_t camera, double degrees, int32_t space) = 0;
  virtual void cameraSetChaseSoftness(int32_t camera, double softness) = 0;
  virtual void cameraSetElasticity(int32_t camera, double elasticity) = 0;
  virtual double cameraSetZoom(int32_t camera, double fieldOfViewDegrees) = 0;
  virtual double cameraSetBank(int32_t camera, double degrees) = 0;
  virtual void cameraSetChaseType(int32_t camera, int32_t type) = 0;
  virtual void cameraSetSpeed(int32_t camera, double* speedXyz) = 0;
  virtual void cameraSetTrackOffset(int32_t camera, double* offsetXyz) = 0;
  virtual void cameraSetTrack(int32_t camera, int32_t track) = 0;

  virtual void trackDeleteAll() = 0;
  virtual int32_t trackCreate(const char* name, int32_t flags,
                              double* pointsXyz, int32_t pointCount) = 0;
};

// Makes `backend` the target of every STATE_* call until another is
// installed or uninstall() is called. The backend must outlive its use.
void install(Backend& backend);
void uninstall();
// The installed backend, or nullptr.
Backend* installed();

}  // namespace engine
