// SPDX-License-Identifier: GPL-2.0-or-later
// One frame tick of a real main window against a backend that does nothing,
// on Qt's offscreen platform: the view's own work with the window's share
// added (the sliders read, the two captions and the info box written).
// Steady ticks find the captions and the info box as they are; a moving
// slider makes every tick refit a caption.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>
#include <QTimer>

#include "app/form.h"
#include "bench/support/application.h"
#include "bench/support/null_backend.h"
#include "ui/radio_group.h"
#include "ui/track_bar.h"

namespace {

constexpr int32_t kJupiterItem = 7;

// A started window (the reset run, no settings file) following Jupiter,
// its frame timer held so that only the benchmark ticks it.
struct StartedWindow {
  explicit StartedWindow(engine::Backend& backend, int32_t frozen)
      : previousFolder(QDir::currentPath()) {
    bench::ensureApplication();
    QDir::setCurrent(folder.path());
    app::Services services;
    services.backend = &backend;
    services.random = [](int lo, int hi) { return (lo + hi) / 2; };
    window = std::make_unique<TForm1>(std::move(services));
    window->CameraHandle = 1;
    window->ResetModel();
    window->Timer2->stop();
    window->Timerfact->stop();
    window->RGobj->setItemIndex(kJupiterItem);
    window->panels.Frozen = frozen;
    window->Timer2Timer();  // the captions and the info box settle
  }
  ~StartedWindow() {
    window.reset();
    QDir::setCurrent(previousFolder);
  }

  QTemporaryDir folder;
  QString previousFolder;
  std::unique_ptr<TForm1> window;
};

void timeWindowTicks(benchmark::State& state, engine::Backend& backend,
                     int32_t frozen) {
  StartedWindow started(backend, frozen);
  for (auto _ : state) started.window->Timer2Timer();
}

}  // namespace

static void tick_window_one_pass_us(benchmark::State& state) {
  bench::NullBackend backend;
  timeWindowTicks(state, backend, 0);
}
BENCHMARK(tick_window_one_pass_us)->Unit(benchmark::kMicrosecond);

static void tick_window_three_passes_us(benchmark::State& state) {
  bench::NoFrameBackend backend;
  timeWindowTicks(state, backend, 0);
}
BENCHMARK(tick_window_three_passes_us)->Unit(benchmark::kMicrosecond);

static void tick_window_frozen_us(benchmark::State& state) {
  bench::NullBackend backend;
  timeWindowTicks(state, backend, 1);
}
BENCHMARK(tick_window_frozen_us)->Unit(benchmark::kMicrosecond);

// The Height of View slider moves between ticks: each tick refits its
// caption's label.
static void tick_window_slider_moving_us(benchmark::State& state) {
  bench::NullBackend backend;
  StartedWindow started(backend, 0);
  int position = 0;
  for (auto _ : state) {
    started.window->Angledist->setPosition(position);
    position = position == 0 ? -250 : 0;
    started.window->Timer2Timer();
  }
}
BENCHMARK(tick_window_slider_moving_us)->Unit(benchmark::kMicrosecond);
