// SPDX-License-Identifier: GPL-2.0-or-later
// The real engine behind engine/state3d.h: loads glTF worlds, keeps the
// scene, moves the cameras and draws with OpenGL into attached surfaces.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/backend.h"

namespace engine::gl {

// What the calls mean here:
// - Handles are 1-based indices, one range per kind, in the world's order;
//   0 and any handle out of range make a call do nothing (a camera's
//   location then reads as the origin, zoom and bank answer 0).
// - loadWorld: 0 when loaded; otherwise non-zero, the engine is left empty
//   and "error.log" in the working directory gets "<file>: <element>:
//   <reason>". Images come only from the bitmap folder.
// - render(window, camera): moves the scene by the time since the last
//   render (at most 0.25 s), then draws into the surface attached under
//   `window` (engine::gl::attach) and presents it. It makes the surface
//   current itself. Non-zero also when there is nothing to draw (no world,
//   no such camera, no or a hidden surface, no context yet); 0 only when
//   OpenGL failed.
// - Resolution and picture quality are pixel budgets: the smaller of the
//   two caps the frame's pixels. The frame keeps the window's proportions;
//   a window within the budget is drawn at its own size, a larger one from
//   a smaller frame scaled up to fill it (see FrameSettings::pixelBudget).
// - Chase type 135 moves a camera along its track towards the track's end,
//   straight at each point at its speed vector's length in units per
//   hundredth of a second, softness and elasticity easing it (seconds);
//   every other type holds it. No camera comes closer to an enabled body's
//   centre than 2.5 of its radii (1.2 for a glowing body round a light, the
//   Sun): one in the way is flown round towards the track point. The body
//   such a camera is pointed at keeps it 1.8 of its ring's outer radii off
//   as well, so that the ring is seen whole (a camera already within that
//   backs out over about a second); other see-through shells and rings keep
//   no camera off. A camera pointed at a point inside a body rides along
//   with that body while it chases: the body's move between the aim and
//   the render carries the camera, its aim and its track, so it closes in
//   on a fast moon as on a planet. Held off that body (its track point
//   within the clearance), it turns about the body towards the Sun, eased,
//   until it looks on the day side from at most 70 degrees off the line to
//   the Sun.
// - Lasting spins turn 10 degrees a second per unit, about the object's own
//   axes. Turns about y: space 1 about the item's own axis, else the world's.
// - Zoom is the field of view across the frame's wider side (0.5 to 170
//   degrees); bank rolls the view about its line of sight. Both answer the
//   value now in force. Chase type 135 levels the camera (bank 0): the
//   bank belongs to a held view.
// - Lights shine without falloff, in linear light (pictures and the frame
//   are sRGB). An object is lit by every enabled light, unless an enabled
//   light is aimed at it with lightSetEntityToLight(l, obj) (then by the
//   lights aimed at it; object 0 aims at no object in particular) or its
//   lights were removed with objectRemoveLight(obj) (then it is drawn
//   evenly, at full brightness, until a light is aimed at it or at no
//   object, or a light is switched on again with lightDisable(l, 0)). With
//   no enabled light at all everything is drawn evenly. Lights at one place
//   shine as one. An unlit sphere round a light is a star: darker at its
//   limb, and its size softens the shadows.
// - While lit, spheres shade each other and a ring round a sphere shades it
//   and is shaded by it, computed from the spheres themselves; a ring is
//   lit on the face its light reaches and seen dark from the other. The
//   core of a sphere's shadow on a smaller sphere (a moon in eclipse) lets
//   a twentieth of the light by. A body with an atmosphere (glTF extras)
//   shows a thin halo of air beyond its limb, dark where a shadow falls,
//   while the see-through shell just round it is enabled, or always when
//   it has none; setAtmosphericEffectIntensity(0.01) is full strength.
// - Every edge is smooth at any frame size: spheres (meshes whose vertices
//   lie on a sphere with a latitude-longitude map) are ray-cast with exact,
//   anti-aliased limbs; flat rings get analytic edges. Textures are
//   mip-mapped and filtered on both paths.
// - cardCheckHardwareSupport: 0 for a software rasteriser or no context;
//   cardUse(1): the enhanced path (trilinear and 16x anisotropic texture
//   filtering instead of the basic path's nearest mipmap), -1 when no
//   context can be made.
// The objects, lights and cameras a program looks up by name. A world that
// lacks one of them fails to load, with a line in error.log naming it.
struct RequiredNames {
  std::vector<std::string> objects, lights, cameras;
};

class GlBackend : public Backend {
 public:
  // Seconds on a monotonic clock; render advances the motion by its steps.
  using Clock = std::function<double()>;

  GlBackend();
  explicit GlBackend(Clock clock);
  ~GlBackend() override;
  GlBackend(const GlBackend&) = delete;
  GlBackend& operator=(const GlBackend&) = delete;

  void requireNames(RequiredNames names);
  // Draws every surface with the general variant of its program (see
  // FrameSettings::generalPrograms).
  void useGeneralPrograms(bool on);

  int32_t loadWorld(const char* file, const char* unused,
                    const char* bitmapFolder, int32_t flags) override;
  int32_t isEngineEmpty() override;
  void setPictureQuality(int32_t quality) override;
  void setResolution(int32_t width, int32_t height, int32_t bits) override;
  void setAtmosphericEffectIntensity(double intensity) override;
  int32_t render(WindowHandle window, int32_t camera) override;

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

  // Beyond the program's engine calls, work done ahead to shorten the
  // start. preloadWorld starts loading a world in the background; a later
  // loadWorld of the same file and folder takes the result (and reports
  // its failure then, as its own), any other load lets it go.
  void preloadWorld(const char* file, const char* bitmapFolder);
  // Draws the frame `camera` sees once into the surface attached under
  // `window` without showing it, so that the first frame shown needs no
  // texture upload or shader build; nothing moves.
  void prepareFrame(WindowHandle window, int32_t camera);

  // The handle of the object that the surface attached under `window`
  // shows at (x, y), in fractions of its width and height from the top
  // left, as `camera` sees the scene; 0 for none (see picking.h).
  int32_t objectAt(WindowHandle window, int32_t camera, double x, double y);

  // The frame `camera` sees now, drawn afresh in the context of the surface
  // attached under `window`, in that surface's proportions at the frame's
  // own size; nothing moves. Bytes R, G, B, A, the bottom row first; no
  // pixels when nothing can be drawn. For keeping a picture of the view
  // whichever way the surface shows its frames.
  struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
  };
  Picture picture(WindowHandle window, int32_t camera);

 private:
  std::optional<std::string> missingRequiredName();

  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace engine::gl
