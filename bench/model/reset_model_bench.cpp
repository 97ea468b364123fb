// SPDX-License-Identifier: GPL-2.0-or-later
// The whole model reset of a real main window, against a backend that does
// nothing, on Qt's offscreen platform. The settings file changes every
// control the reset sets, so each run applies every line and runs every
// handler, as a first start with saved settings does.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>
#include <fstream>

#include "app/form.h"
#include "bench/support/application.h"
#include "bench/support/null_backend.h"

namespace {

constexpr char kChangingSettings[] =
    "0\r\n1\r\n1\r\n1\r\n0\r\n0\r\n-250\r\n2000\r\n150\r\n60\r\n1\r\n50\r\n1"
    "\r\n";

}  // namespace

static void reset_model_us(benchmark::State& state) {
  bench::ensureApplication();
  QTemporaryDir folder;
  const QString previousFolder = QDir::currentPath();
  QDir::setCurrent(folder.path());
  std::ofstream("Zentra.ini", std::ios::binary) << kChangingSettings;
  bench::NullBackend backend;
  app::Services services;
  services.backend = &backend;
  services.random = [](int lo, int hi) { return (lo + hi) / 2; };
  {
    TForm1 window(std::move(services));
    window.CameraHandle = 1;
    for (auto _ : state) window.ResetModel();
    if (window.IniMemo.count() != 13) {
      state.SkipWithError("the settings file was not applied");
    }
  }
  QDir::setCurrent(previousFolder);
}
BENCHMARK(reset_model_us)->Unit(benchmark::kMicrosecond);
