// SPDX-License-Identifier: GPL-2.0-or-later
// The cost of the engine seam itself: one STATE_* call forwarded to a
// backend that does nothing.
#include <benchmark/benchmark.h>

#include "bench/support/null_backend.h"
#include "engine/state3d.h"

static void engine_call_ns(benchmark::State& state) {
  bench::NullBackend backend;
  engine::install(backend);
  double x = 1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(x);
    STATE_object_set_location(7, x, 2, 3);
  }
  engine::uninstall();
}
BENCHMARK(engine_call_ns)->Unit(benchmark::kNanosecond);
