// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/gl/gl_backend.h"

#include <epoxy/gl.h>

#include <chrono>
#include <cmath>
#include <future>
#include <optional>
#include <string>

#include "engine/gl/error_log.h"
#include "engine/gl/headless_surface.h"
#include "engine/gl/motion.h"
#include "engine/gl/picking.h"
#include "engine/gl/renderer.h"
#include "engine/gl/scene.h"
#include "engine/gl/surface.h"
#include "engine/gl/surface_registry.h"
#include "engine/gl/world_loader.h"

namespace engine::gl {
namespace {

// A render after a long pause (a modal box, a stopped timer) moves things by
// at most this much, so nothing jumps across the system.
constexpr double kLongestStep = 0.25;

double steadySeconds() {
  return std::chrono::duration<double>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

template <typename Items>
auto* item(Items& items, int32_t handle) {
  return handle >= 1 && size_t(handle) <= items.size() ? &items[handle - 1]
                                                       : nullptr;
}

bool isSoftwareRasteriser(const std::string& renderer) {
  for (const char* name : {"llvmpipe", "softpipe", "swrast"}) {
    if (renderer.find(name) != std::string::npos) return true;
  }
  return false;
}

// Takes a frame's pixels in place of the surface it stands for, in that
// surface's context and size.
class PictureSurface : public Surface {
 public:
  explicit PictureSurface(Surface& shown) : shown_(shown) {}
  bool makeCurrent() override { return shown_.makeCurrent(); }
  uint32_t framebuffer() const override { return shown_.framebuffer(); }
  int width() const override { return shown_.width(); }
  int height() const override { return shown_.height(); }
  bool isVisible() const override { return true; }
  uint32_t* framePixels(int width, int height) override {
    picture.width = width;
    picture.height = height;
    picture.pixels.assign(size_t(width) * size_t(height), 0);
    return picture.pixels.data();
  }
  void present() override {}

  GlBackend::Picture picture;

 private:
  Surface& shown_;
};

std::string currentRenderer() {
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  return name ? name : "";
}

}  // namespace

bool currentContextIsHardware() {
  const std::string driver = currentRenderer();
  return !driver.empty() && !isSoftwareRasteriser(driver);
}

// A world loaded in the background, and what it was asked for.
struct Preload {
  struct Loaded {
    World world;
    std::optional<LoadError> error;
  };
  std::string file, folder;
  std::future<Loaded> loaded;
};

struct GlBackend::State {
  Clock clock;
  std::optional<Preload> preload;
  std::optional<double> lastRender;
  World world;
  Scene scene;
  bool loaded = false;
  RequiredNames required;
  Renderer renderer;
  // The surface whose context holds the renderer's GL objects.
  Attachment context;
  int64_t resolutionPixels = 0;
  int64_t pictureQuality = 0;
  FrameSettings settings;
  std::string driver;

  double elapsed() {
    const double now = clock();
    const double seconds =
        lastRender ? std::clamp(now - *lastRender, 0.0, kLongestStep) : 0.0;
    lastRender = now;
    return seconds;
  }

  void updatePixelBudget() {
    const int64_t a = resolutionPixels, b = pictureQuality;
    settings.pixelBudget = a > 0 && b > 0 ? std::min(a, b) : std::max(a, b);
  }

  // The renderer's objects live in one context; drawing into another
  // surface starts them afresh there.
  void adopt(const Attachment& target) {
    if (target.serial == context.serial) return;
    if (isAttached(context) && context.surface->makeCurrent()) {
      renderer.release();
      target.surface->makeCurrent();
    } else {
      renderer.abandon();
    }
    context = target;
  }

  // The world loaded ahead if it is this one; otherwise loaded now.
  std::optional<LoadError> load(const std::string& file,
                                const std::string& folder) {
    std::optional<Preload> ahead = std::move(preload);
    preload.reset();
    if (ahead && ahead->file == file && ahead->folder == folder) {
      Preload::Loaded loaded = ahead->loaded.get();
      world = std::move(loaded.world);
      return loaded.error;
    }
    return loadWorldFile(file, folder, world);
  }

  // The driver's name, from the program's own view when it has one, else
  // from a context of our own.
  const std::string& driverName() {
    if (!driver.empty()) return driver;
    const Attachment any = anyAttachment();
    if (any.surface != nullptr && any.surface->makeCurrent()) {
      driver = currentRenderer();
    } else {
      HeadlessSurface probe(1, 1);
      if (probe.valid()) driver = probe.renderer();
    }
    return driver;
  }
};

GlBackend::GlBackend() : GlBackend(&steadySeconds) {}

GlBackend::GlBackend(Clock clock) : state_(std::make_unique<State>()) {
  state_->clock = std::move(clock);
}

// Without its context the renderer's objects went with it.
GlBackend::~GlBackend() {
  if (isAttached(state_->context) && state_->context.surface->makeCurrent()) {
    state_->renderer.release();
  } else {
    state_->renderer.abandon();
  }
}

int32_t GlBackend::loadWorld(const char* file, const char*,
                             const char* bitmapFolder, int32_t) {
  State& s = *state_;
  s.loaded = false;
  s.scene.reset(nullptr);
  s.renderer.worldChanged();
  const std::string name = file ? file : "";
  if (name.empty()) {
    appendErrorLog("(no name)", "file", "no world file was named");
    return 1;
  }
  const auto error = s.load(name, bitmapFolder ? bitmapFolder : "");
  if (error) {
    appendErrorLog(name, error->element, error->reason);
    return 1;
  }
  s.scene.reset(&s.world);
  s.loaded = true;
  if (const auto missing = missingRequiredName()) {
    appendErrorLog(name, "world", *missing);
    s.loaded = false;
    s.scene.reset(nullptr);
    s.world = World();
    return 1;
  }
  return 0;
}

void GlBackend::preloadWorld(const char* file, const char* bitmapFolder) {
  Preload ahead{file ? file : "", bitmapFolder ? bitmapFolder : "", {}};
  ahead.loaded = std::async(
      std::launch::async, [file = ahead.file, folder = ahead.folder] {
        Preload::Loaded loaded;
        loaded.error = loadWorldFile(file, folder, loaded.world);
        return loaded;
      });
  state_->preload = std::move(ahead);
}

void GlBackend::requireNames(RequiredNames names) {
  state_->required = std::move(names);
}

void GlBackend::useGeneralPrograms(bool on) {
  state_->settings.generalPrograms = on;
}

std::optional<std::string> GlBackend::missingRequiredName() {
  const RequiredNames& required = state_->required;
  for (const std::string& name : required.objects) {
    if (objectGetObjectUsingName(name.c_str()) == 0) {
      return "holds no object named \"" + name + "\"";
    }
  }
  for (const std::string& name : required.lights) {
    if (lightGetUsingName(name.c_str()) == 0) {
      return "holds no light named \"" + name + "\"";
    }
  }
  for (const std::string& name : required.cameras) {
    if (cameraGetUsingName(name.c_str()) == 0) {
      return "holds no camera named \"" + name + "\"";
    }
  }
  return std::nullopt;
}

int32_t GlBackend::isEngineEmpty() { return state_->loaded ? 0 : 1; }

void GlBackend::setPictureQuality(int32_t quality) {
  state_->pictureQuality = std::max<int64_t>(quality, 0);
  state_->updatePixelBudget();
}

void GlBackend::setResolution(int32_t width, int32_t height, int32_t) {
  state_->resolutionPixels =
      width > 0 && height > 0 ? int64_t(width) * height : 0;
  state_->updatePixelBudget();
}

void GlBackend::setAtmosphericEffectIntensity(double intensity) {
  state_->settings.atmosphereIntensity =
      std::isfinite(intensity) ? std::max(intensity, 0.0) : 0.0;
}

// Non-zero unless OpenGL itself failed: no world, no such camera, no
// attached or visible surface, or a context not ready yet all mean there is
// nothing to draw this time.
int32_t GlBackend::render(WindowHandle window, int32_t camera) {
  State& s = *state_;
  const double seconds = s.elapsed();
  if (!s.loaded) return 1;
  advanceSpins(s.scene, seconds);
  s.scene.updatePlacements();
  for (SceneCamera& moving : s.scene.cameras) {
    advanceCamera(s.scene, moving, seconds);
  }
  const Attachment target = attachment(window);
  if (item(s.scene.cameras, camera) == nullptr || target.surface == nullptr ||
      !target.surface->isVisible() || target.surface->width() <= 0 ||
      target.surface->height() <= 0 || !target.surface->makeCurrent()) {
    return 1;
  }
  s.adopt(target);
  if (!s.renderer.draw(s.scene, camera - 1, s.settings, *target.surface)) {
    return 0;
  }
  target.surface->present();
  return 1;
}

int32_t GlBackend::cardCheckHardwareSupport() {
  const std::string& driver = state_->driverName();
  return !driver.empty() && !isSoftwareRasteriser(driver) ? 1 : 0;
}

int32_t GlBackend::cardUse(int32_t on) {
  if (on != 0 && state_->driverName().empty()) return -1;
  state_->settings.enhanced = on != 0;
  return 0;
}

int32_t GlBackend::cameraGetUsingName(const char* name) {
  return state_->scene.findCamera(name) + 1;
}

int32_t GlBackend::objectGetObjectUsingName(const char* name) {
  return state_->scene.findObject(name) + 1;
}

int32_t GlBackend::lightGetUsingName(const char* name) {
  return state_->scene.findLight(name) + 1;
}

// A child object's location is relative to its parent; the bodies of the
// worlds have none, so theirs is in the world.
void GlBackend::objectSetLocation(int32_t object, double x, double y,
                                  double z) {
  if (auto* placed = item(state_->scene.objects, object)) {
    placed->location = glm::dvec3(x, y, z);
  }
}

void GlBackend::objectRotateY(int32_t object, double degrees, int32_t space) {
  if (item(state_->scene.objects, object)) {
    state_->scene.turnObject(object - 1, degrees, space);
  }
}

void GlBackend::objectSetPhysicsRotation(int32_t object, int32_t on, double x,
                                         double y, double z) {
  if (auto* spinning = item(state_->scene.objects, object)) {
    spinning->spinRate =
        on != 0 ? glm::dvec3(x, y, z) * kSpinDegreesPerSecond : glm::dvec3(0);
  }
}

void GlBackend::objectEnable(int32_t object) {
  if (auto* shown = item(state_->scene.objects, object)) shown->enabled = true;
}

void GlBackend::objectDisable(int32_t object) {
  if (auto* hidden = item(state_->scene.objects, object)) {
    hidden->enabled = false;
  }
}

void GlBackend::objectRemoveLight(int32_t object) {
  if (item(state_->scene.objects, object)) {
    state_->scene.removeLights(object - 1);
  }
}

void GlBackend::lightDisable(int32_t light, int32_t off) {
  if (item(state_->scene.lights, light)) {
    state_->scene.switchLight(light - 1, off == 0);
  }
}

// Object 0: the light shines on every object.
void GlBackend::lightSetEntityToLight(int32_t light, int32_t object) {
  Scene& scene = state_->scene;
  if (!item(scene.lights, light)) return;
  if (object == 0) {
    scene.aimLight(light - 1, -1);
  } else if (item(scene.objects, object)) {
    scene.aimLight(light - 1, object - 1);
  }
}

void GlBackend::cameraSetLocation(int32_t camera, double x, double y,
                                  double z) {
  if (auto* placed = item(state_->scene.cameras, camera)) {
    placed->location = glm::dvec3(x, y, z);
    placed->velocity = glm::dvec3(0.0);
  }
}

// An unknown camera reads as the origin rather than leaving the caller's
// variables as they were.
void GlBackend::cameraGetLocation(int32_t camera, double* x, double* y,
                                  double* z) {
  const auto* placed = item(state_->scene.cameras, camera);
  const glm::dvec3 location = placed ? placed->location : glm::dvec3(0.0);
  if (x) *x = location.x;
  if (y) *y = location.y;
  if (z) *z = location.z;
}

void GlBackend::cameraPointAt(int32_t camera, double x, double y, double z) {
  if (item(state_->scene.cameras, camera)) {
    aimCamera(state_->scene, camera - 1, glm::dvec3(x, y, z));
  }
}

void GlBackend::cameraRotateY(int32_t camera, double degrees, int32_t space) {
  if (item(state_->scene.cameras, camera)) {
    state_->scene.turnCamera(camera - 1, degrees, space);
  }
}

void GlBackend::cameraSetChaseSoftness(int32_t camera, double softness) {
  if (auto* chasing = item(state_->scene.cameras, camera)) {
    chasing->softness = std::max(softness, 0.0);
  }
}

void GlBackend::cameraSetElasticity(int32_t camera, double elasticity) {
  if (auto* chasing = item(state_->scene.cameras, camera)) {
    chasing->elasticity = std::max(elasticity, 0.0);
  }
}

// The field of view across the frame's wider side, kept within 0.5 to 170
// degrees; the result is the one now in force (0 for no camera).
double GlBackend::cameraSetZoom(int32_t camera, double fieldOfViewDegrees) {
  auto* zoomed = item(state_->scene.cameras, camera);
  if (zoomed == nullptr) return 0;
  if (std::isfinite(fieldOfViewDegrees)) {
    zoomed->fieldOfViewDegrees = std::clamp(fieldOfViewDegrees, 0.5, 170.0);
  }
  return zoomed->fieldOfViewDegrees;
}

// A roll about the line of sight, kept within -180 to 180 degrees; the
// result is the bank now in force (0 for no camera).
double GlBackend::cameraSetBank(int32_t camera, double degrees) {
  auto* banked = item(state_->scene.cameras, camera);
  if (banked == nullptr) return 0;
  if (std::isfinite(degrees))
    banked->bankDegrees = std::remainder(degrees, 360);
  return banked->bankDegrees;
}

// A camera that follows its track flies level: the bank belongs to a held
// view (the program banks only while it holds the camera, and sets no bank
// when it lets it fly on).
void GlBackend::cameraSetChaseType(int32_t camera, int32_t type) {
  if (auto* chasing = item(state_->scene.cameras, camera)) {
    chasing->chaseType = type;
    if (type == kChaseFollowTrack) chasing->bankDegrees = 0;
  }
}

void GlBackend::cameraSetSpeed(int32_t camera, double* speedXyz) {
  auto* chasing = item(state_->scene.cameras, camera);
  if (chasing && speedXyz) {
    chasing->speed = glm::dvec3(speedXyz[0], speedXyz[1], speedXyz[2]);
  }
}

void GlBackend::cameraSetTrackOffset(int32_t camera, double* offsetXyz) {
  auto* chasing = item(state_->scene.cameras, camera);
  if (chasing && offsetXyz) {
    chasing->trackOffset = glm::dvec3(offsetXyz[0], offsetXyz[1], offsetXyz[2]);
  }
}

// Track 0 takes the camera off its track; an unknown track changes nothing.
void GlBackend::cameraSetTrack(int32_t camera, int32_t track) {
  auto* chasing = item(state_->scene.cameras, camera);
  if (chasing == nullptr) return;
  if (track != 0 && state_->scene.findTrack(track) == nullptr) return;
  chasing->track = track;
  chasing->nextPoint = 0;
  chasing->trackCarried = glm::dvec3(0.0);
}

void GlBackend::trackDeleteAll() { state_->scene.deleteTracks(); }

// 0 when the points are missing; the name and flags are not used.
int32_t GlBackend::trackCreate(const char*, int32_t, double* pointsXyz,
                               int32_t pointCount) {
  const int32_t id = state_->scene.createTrack(pointsXyz, pointCount);
  return id > 0 ? id : 0;
}

int32_t GlBackend::objectAt(WindowHandle window, int32_t camera, double x,
                            double y) {
  const State& s = *state_;
  const Attachment target = attachment(window);
  if (!s.loaded || item(s.scene.cameras, camera) == nullptr ||
      target.surface == nullptr || target.surface->height() <= 0) {
    return 0;
  }
  const double aspect =
      double(target.surface->width()) / target.surface->height();
  return pickObject(s.scene, camera - 1, aspect, x, y) + 1;
}

void GlBackend::prepareFrame(WindowHandle window, int32_t camera) {
  if (!state_->loaded) return;
  state_->scene.updatePlacements();
  picture(window, camera);
}

GlBackend::Picture GlBackend::picture(WindowHandle window, int32_t camera) {
  State& s = *state_;
  const Attachment target = attachment(window);
  if (!s.loaded || item(s.scene.cameras, camera) == nullptr ||
      target.surface == nullptr || target.surface->width() <= 0 ||
      target.surface->height() <= 0 || !target.surface->makeCurrent()) {
    return {};
  }
  s.adopt(target);
  PictureSurface into(*target.surface);
  if (!s.renderer.draw(s.scene, camera - 1, s.settings, into)) return {};
  return std::move(into.picture);
}

}  // namespace engine::gl
