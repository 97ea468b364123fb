// SPDX-License-Identifier: GPL-2.0-or-later
// The model's per-frame and start-up costs against a backend that does
// nothing: one orbit step (time and heap allocations) and the model's share
// of the reset (the whole reset of the window is reset_model_bench.cpp).
#include <benchmark/benchmark.h>

#include "bench/support/heap_counter.h"
#include "bench/support/null_backend.h"
#include "engine/state3d.h"
#include "model/model_reset.h"
#include "model/orbit_step.h"

namespace {

// The controls at their form defaults: speed 1000, rotation 20.
constexpr ResetControls kDefaults = {1000, 20, 1};

// Any draw will do for timing; this one needs no state.
int midRange(int lo, int hi) { return (lo + hi) / 2; }
const RandomSource kMidRange = midRange;

}  // namespace

static void orbit_step_us(benchmark::State& state) {
  bench::NullBackend backend;
  engine::install(backend);
  ModelState model;
  resetModelState(model, kDefaults, kMidRange);
  const long before = bench::heapAllocations();
  for (auto _ : state) {
    stepOrbits(model);
    benchmark::ClobberMemory();
  }
  const long during = bench::heapAllocations() - before;
  state.counters["orbit_step_heap_allocations"] =
      benchmark::Counter(double(during), benchmark::Counter::kAvgIterations);
  engine::uninstall();
}
BENCHMARK(orbit_step_us)->Unit(benchmark::kMicrosecond);

static void reset_model_state_us(benchmark::State& state) {
  bench::NullBackend backend;
  engine::install(backend);
  for (auto _ : state) {
    ModelState model;
    resetModelState(model, kDefaults, kMidRange);
    benchmark::DoNotOptimize(model);
  }
  engine::uninstall();
}
BENCHMARK(reset_model_state_us)->Unit(benchmark::kMicrosecond);
