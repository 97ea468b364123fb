// SPDX-License-Identifier: GPL-2.0-or-later
// The program's own work in one frame tick, against an engine that does
// nothing: one pass, three passes (renders that draw nothing), Freeze All,
// and the heap allocations of a tick in steady state.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "bench/support/heap_counter.h"
#include "bench/support/null_backend.h"
#include "model/model_reset.h"
#include "model/orbit_step.h"
#include "view/camera_track.h"
#include "view/frame_tick.h"
#include "view/presentation.h"

namespace {

// The window as TForm1 wires it, its controls at their start positions and
// its labels and pictures left out: they are the toolkit's work.
class BenchWindow : public view::FrameTickWindow {
 public:
  BenchWindow(ViewState& view, ModelState& model, const int32_t& frozen)
      : view_(view), model_(model), frozen_(frozen) {}

  int32_t angledistPosition() override { return 0; }
  int32_t bankbarPosition() override { return 0; }
  int32_t rg3dItem() override { return 0; }
  void setLabeldistCaption(std::string_view caption) override {
    benchmark::DoNotOptimize(caption.data());
  }
  void setLabelBankCaption(std::string_view caption) override {
    benchmark::DoNotOptimize(caption.data());
  }
  void UpdateCameraTrack(int32_t camera, view::Point3& target) override {
    view::UpdateCameraTrack(view_, trackOffset_, camera, target,
                            {frozen_, model_.OrbitPlaneZ, 0});
  }
  void PresentSelection() override {
    // Jupiter with its moons, lit, clouds on: the heaviest presentation but
    // for the Sun without light.
    view::PresentSelection(
        view_.SelectedBody, model_,
        {.ObjectsVisibleItem = 1, .AtmosItem = 0, .LightsOn = 1}, infoBox_);
  }
  void StepOrbits() override { stepOrbits(model_); }
  engine::WindowHandle windowHandle() override { return 1; }

 private:
  struct : view::InfoBox {
    void hidePicturesExcept(const view::BodyInfo& info) override {
      benchmark::DoNotOptimize(info.Body);
    }
    void show(const view::BodyInfo& info) override {
      benchmark::DoNotOptimize(info.Body);
    }
  } infoBox_;
  ViewState& view_;
  ModelState& model_;
  const int32_t& frozen_;
  view::Point3 trackOffset_{};
};

// Midway draws: the timing needs no particular start.
int midRange(int lo, int hi) { return (lo + hi) / 2; }

// A started program: model reset, Jupiter selected, the frame timer running.
struct Program {
  explicit Program(int32_t frozenAll) : frozen(frozenAll) {
    resetModelState(model, {1000, 20, 1}, midRange);
    view.SelectedBody = 6;
    view.CameraSpeed = {2000, 2000, 2000};
  }
  void tick() { view::Timer2Timer(window, {view, model, frozen, 1}); }

  ModelState model;
  ViewState view;
  int32_t frozen;
  BenchWindow window{view, model, frozen};
};

void timeTicks(benchmark::State& state, engine::Backend& backend,
               int32_t frozen) {
  engine::install(backend);
  Program program(frozen);
  for (auto _ : state) {
    program.tick();
    benchmark::ClobberMemory();
  }
  engine::uninstall();
}

// Heap allocations of one tick after the program has settled.
long allocationsPerTick(engine::Backend& backend, int32_t frozen) {
  constexpr int kSettling = 100, kCounted = 1000;
  engine::install(backend);
  Program program(frozen);
  for (int i = 0; i < kSettling; ++i) program.tick();
  const long before = bench::heapAllocations();
  for (int i = 0; i < kCounted; ++i) program.tick();
  const long during = bench::heapAllocations() - before;
  engine::uninstall();
  return (during + kCounted - 1) / kCounted;
}

}  // namespace

static void tick_one_pass_us(benchmark::State& state) {
  bench::NullBackend backend;
  timeTicks(state, backend, 0);
  // The most any kind of tick allocates, rounded up.
  bench::NoFrameBackend noFrame;
  state.counters["tick_heap_allocations"] = double(
      std::max({allocationsPerTick(backend, 0), allocationsPerTick(noFrame, 0),
                allocationsPerTick(backend, 1)}));
}
BENCHMARK(tick_one_pass_us)->Unit(benchmark::kMicrosecond);

static void tick_three_passes_us(benchmark::State& state) {
  bench::NoFrameBackend backend;
  timeTicks(state, backend, 0);
}
BENCHMARK(tick_three_passes_us)->Unit(benchmark::kMicrosecond);

static void tick_frozen_us(benchmark::State& state) {
  bench::NullBackend backend;
  timeTicks(state, backend, 1);
}
BENCHMARK(tick_frozen_us)->Unit(benchmark::kMicrosecond);
