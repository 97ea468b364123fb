// SPDX-License-Identifier: GPL-2.0-or-later
// The GL engine on the program's own worlds and on the software rasteriser:
// loading each world, and one frame as the program's tick asks for it (the
// camera's fresh track, its aim, the bodies' places, the render), with the
// heap allocations of a frame once everything is in place.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "bench/support/heap_counter.h"
#include "engine/gl/gl_backend.h"
#include "engine/gl/headless_surface.h"

namespace {

constexpr engine::WindowHandle kWindow = 1;
constexpr const char* kSmallWorld = "Heliovexsmall.wld";
constexpr const char* kDetailedWorld = "Heliovex.wld";

// The worlds name their bitmap folder relative to the runtime folder.
bool enterRuntimeFolder() { return chdir(HELIOVEX_RUNTIME_DIR) == 0; }

struct Placed {
  int32_t handle;
  double x, y, z;
};

// Where the world file puts each named node, so the tick can set the same
// places every pass as the orbit step would.
std::vector<std::pair<std::string, std::array<double, 3>>> placesIn(
    const char* world) {
  std::vector<std::pair<std::string, std::array<double, 3>>> places;
  const auto gltf = nlohmann::json::parse(std::ifstream(world));
  for (const auto& node : gltf["nodes"]) {
    if (!node.contains("mesh") || !node.contains("translation")) continue;
    const auto& t = node["translation"];
    places.push_back({node["name"], {t[0], t[1], t[2]}});
  }
  return places;
}

// The engine as the program drives it, looking at Tellus, into a headless
// surface of the window's size.
class Viewer {
 public:
  Viewer(const char* world, int width, int height, bool enhanced)
      : surface_(width, height) {
    if (!enterRuntimeFolder() || !surface_.valid() ||
        engine_.loadWorld(world, "", "Bitmaps", 0) != 0) {
      return;
    }
    engine::gl::attach(kWindow, surface_);
    engine_.cardUse(enhanced ? 1 : 0);
    engine_.setPictureQuality(width * height);
    engine_.setAtmosphericEffectIntensity(0.01);
    engine_.setResolution(width, height, 32);
    camera_ = engine_.cameraGetUsingName("camera");
    engine_.cameraSetChaseSoftness(camera_, 0.001);
    engine_.cameraSetElasticity(camera_, 0.001);
    // Off the line of the bodies as the file has them, which the orbit
    // step would break up in the program.
    engine_.cameraSetLocation(camera_, 21024, 768, 1010000);
    for (const auto& [name, at] : placesIn(world)) {
      const int32_t handle = engine_.objectGetObjectUsingName(name.c_str());
      places_.push_back({handle, at[0], at[1], at[2]});
      if (name == "tellus") target_ = at;
    }
    lightTellus();
    // Fly there, compile the shaders and upload the world before timing.
    for (int pass = 0; pass < 300; ++pass) frame();
    ready_ = camera_ != 0;
  }
  ~Viewer() { engine::gl::detach(kWindow); }

  bool ready() const { return ready_; }

  // One pass of the program's tick.
  void frame() {
    now_ += 0.1;
    approach();
    for (const Placed& placed : places_) {
      engine_.objectSetLocation(placed.handle, placed.x, placed.y, placed.z);
    }
    engine_.objectDisable(engine_.objectGetObjectUsingName("bigsun"));
    engine_.cameraPointAt(camera_, target_[0], target_[1], target_[2]);
    engine_.cameraSetChaseType(camera_, 135);
    engine_.render(kWindow, camera_);
    glFinish();
  }

 private:
  void lightTellus() {
    for (const char* light :
         {"NewLight1", "NewLight2", "NewLight3", "NewLight4", "NewLight5"}) {
      engine_.lightDisable(engine_.lightGetUsingName(light), 1);
    }
    const struct {
      const char* light;
      const char* object;
    } kLit[] = {{"NewLight1", "tellus"},
                {"NewLight2", "moon"},
                {"NewLight3", "TellusCloud"}};
    for (const auto& lit : kLit) {
      const int32_t light = engine_.lightGetUsingName(lit.light);
      engine_.lightDisable(light, 0);
      engine_.lightSetEntityToLight(
          light, engine_.objectGetObjectUsingName(lit.object));
    }
  }

  // The program's approach: a track to a point a quarter of the distance
  // short of the body, at a speed that grows with the distance.
  void approach() {
    double x, y, z;
    engine_.cameraGetLocation(camera_, &x, &y, &z);
    double d[] = {target_[0] - x, target_[1] - y, 0};
    for (double& axis : d) axis = axis == 0 ? 1 : axis;
    const double distance = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    const double stride = distance > 1e6 ? 1e6 : distance / 4;
    const double whole = std::max(std::nearbyint(distance), 2.0);
    double points[] = {x,
                       y,
                       z,
                       target_[0] - d[0] / whole * stride,
                       target_[1] - d[1] / whole * stride,
                       target_[2]};
    const double n = std::nearbyint(stride);
    double speed[] = {n * 0.2, n * 0.25, n / 3};
    engine_.cameraSetSpeed(camera_, speed);
    engine_.trackDeleteAll();
    engine_.cameraSetTrack(camera_,
                           engine_.trackCreate("New_track", 0, points, 2));
  }

  double now_ = 0;
  engine::gl::GlBackend engine_{[this] { return now_; }};
  engine::gl::HeadlessSurface surface_;
  int32_t camera_ = 0;
  std::array<double, 3> target_{1024, 11988, 1000000};
  std::vector<Placed> places_;
  bool ready_ = false;
};

void loadWorld(benchmark::State& state, const char* world) {
  if (!enterRuntimeFolder()) {
    state.SkipWithError("no runtime folder: build heliovex_runtime first");
    return;
  }
  for (auto _ : state) {
    engine::gl::GlBackend engine;
    if (engine.loadWorld(world, "", "Bitmaps", 0) != 0) {
      state.SkipWithError("the world does not load; see error.log");
      return;
    }
  }
}

void drawFrames(benchmark::State& state, const char* world, int width,
                int height, bool enhanced, const char* allocationFigure) {
  Viewer viewer(world, width, height, enhanced);
  if (!viewer.ready()) {
    state.SkipWithError("no world or no OpenGL context");
    return;
  }
  const long before = bench::heapAllocations();
  for (auto _ : state) viewer.frame();
  if (allocationFigure != nullptr) {
    state.counters[allocationFigure] =
        benchmark::Counter(double(bench::heapAllocations() - before),
                           benchmark::Counter::kAvgIterations);
  }
}

}  // namespace

static void world_load_small_s(benchmark::State& state) {
  loadWorld(state, kSmallWorld);
}
BENCHMARK(world_load_small_s)->Unit(benchmark::kSecond);

static void world_load_detailed_s(benchmark::State& state) {
  loadWorld(state, kDetailedWorld);
}
BENCHMARK(world_load_detailed_s)->Unit(benchmark::kSecond);

static void frame_small_800x600_basic_ms(benchmark::State& state) {
  drawFrames(state, kSmallWorld, 800, 600, false, nullptr);
}
BENCHMARK(frame_small_800x600_basic_ms)->Unit(benchmark::kMillisecond);

static void frame_small_1024x768_enhanced_ms(benchmark::State& state) {
  drawFrames(state, kSmallWorld, 1024, 768, true, nullptr);
}
BENCHMARK(frame_small_1024x768_enhanced_ms)->Unit(benchmark::kMillisecond);

// Steady state on the richest path: every call of a pass and the frame.
static void frame_detailed_1024x768_enhanced_ms(benchmark::State& state) {
  drawFrames(state, kDetailedWorld, 1024, 768, true, "frame_heap_allocations");
}
BENCHMARK(frame_detailed_1024x768_enhanced_ms)->Unit(benchmark::kMillisecond);
