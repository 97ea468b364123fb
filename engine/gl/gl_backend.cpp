// Placeholder while the engine is being built: every call says on stderr
// that it is not available yet, so nothing fails silently.
#include "engine/gl/gl_backend.h"

#include <cstdio>

namespace engine::gl {
namespace {
void notYet(const char* call) {
  std::fprintf(stderr, "GlBackend::%s: not available yet\n", call);
}
}  // namespace

GlBackend::GlBackend() = default;
GlBackend::~GlBackend() = default;

int32_t GlBackend::loadWorld(const char*, const char*, const char*, int32_t) {
  notYet("loadWorld");
  return 1;
}
int32_t GlBackend::isEngineEmpty() {
  notYet("isEngineEmpty");
  return 1;
}
void GlBackend::setPictureQuality(int32_t) { notYet("setPictureQuality"); }
void GlBackend::setResolution(int32_t, int32_t, int32_t) {
  notYet("setResolution");
}
void GlBackend::setAtmosphericEffectIntensity(double) {
  notYet("setAtmosphericEffectIntensity");
}
int32_t GlBackend::render(WindowHandle, int32_t) {
  notYet("render");
  return 1;
}
int32_t GlBackend::cardCheckHardwareSupport() {
  notYet("cardCheckHardwareSupport");
  return 0;
}
int32_t GlBackend::cardUse(int32_t) {
  notYet("cardUse");
  return 0;
}
int32_t GlBackend::cameraGetUsingName(const char*) {
  notYet("cameraGetUsingName");
  return 0;
}
int32_t GlBackend::objectGetObjectUsingName(const char*) {
  notYet("objectGetObjectUsingName");
  return 0;
}
int32_t GlBackend::lightGetUsingName(const char*) {
  notYet("lightGetUsingName");
  return 0;
}
void GlBackend::objectSetLocation(int32_t, double, double, double) {
  notYet("objectSetLocation");
}
void GlBackend::objectRotateY(int32_t, double, int32_t) {
  notYet("objectRotateY");
}
void GlBackend::objectSetPhysicsRotation(int32_t, int32_t, double, double,
                                         double) {
  notYet("objectSetPhysicsRotation");
}
void GlBackend::objectEnable(int32_t) { notYet("objectEnable"); }
void GlBackend::objectDisable(int32_t) { notYet("objectDisable"); }
void GlBackend::objectRemoveLight(int32_t) { notYet("objectRemoveLight"); }
void GlBackend::lightDisable(int32_t, int32_t) { notYet("lightDisable"); }
void GlBackend::lightSetEntityToLight(int32_t, int32_t) {
  notYet("lightSetEntityToLight");
}
void GlBackend::cameraSetLocation(int32_t, double, double, double) {
  notYet("cameraSetLocation");
}
void GlBackend::cameraGetLocation(int32_t, double* x, double* y, double* z) {
  notYet("cameraGetLocation");
  *x = *y = *z = 0;
}
void GlBackend::cameraPointAt(int32_t, double, double, double) {
  notYet("cameraPointAt");
}
void GlBackend::cameraRotateY(int32_t, double, int32_t) {
  notYet("cameraRotateY");
}
void GlBackend::cameraSetChaseSoftness(int32_t, double) {
  notYet("cameraSetChaseSoftness");
}
void GlBackend::cameraSetElasticity(int32_t, double) {
  notYet("cameraSetElasticity");
}
double GlBackend::cameraSetZoom(int32_t, double) {
  notYet("cameraSetZoom");
  return 0;
}
double GlBackend::cameraSetBank(int32_t, double) {
  notYet("cameraSetBank");
  return 0;
}
void GlBackend::cameraSetChaseType(int32_t, int32_t) {
  notYet("cameraSetChaseType");
}
void GlBackend::cameraSetSpeed(int32_t, double*) { notYet("cameraSetSpeed"); }
void GlBackend::cameraSetTrackOffset(int32_t, double*) {
  notYet("cameraSetTrackOffset");
}
void GlBackend::cameraSetTrack(int32_t, int32_t) { notYet("cameraSetTrack"); }
void GlBackend::trackDeleteAll() { notYet("trackDeleteAll"); }
int32_t GlBackend::trackCreate(const char*, int32_t, double*, int32_t) {
  notYet("trackCreate");
  return 0;
}

}  // namespace engine::gl
