// The model's per-frame and start-up costs against a backend that does
// nothing: one orbit step (time and heap allocations) and the model's share
// of the reset (the whole reset of the window is reset_model_bench.cpp).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "bench/support/null_backend.h"
#include "engine/state3d.h"
#include "model/model_reset.h"
#include "model/orbit_step.h"

namespace {

std::atomic<long> heapAllocations{0};

void* allocate(std::size_t size) {
  heapAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}

// The controls at their form defaults: speed 1000, rotation 20.
constexpr ResetControls kDefaults = {1000, 20, 1};

// Any draw will do for timing; this one needs no state.
int midRange(int lo, int hi) { return (lo + hi) / 2; }
const RandomSource kMidRange = midRange;

}  // namespace

// Every allocation of the program goes through here, so the step's share
// can be counted.
void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }

static void orbit_step_us(benchmark::State& state) {
  bench::NullBackend backend;
  engine::install(backend);
  ModelState model;
  resetModelState(model, kDefaults, kMidRange);
  const long before = heapAllocations.load();
  for (auto _ : state) {
    stepOrbits(model);
    benchmark::ClobberMemory();
  }
  const long during = heapAllocations.load() - before;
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
