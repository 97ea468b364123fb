// SPDX-License-Identifier: GPL-2.0-or-later
// The processor's scaling of a frame to the view alone: the default frame
// (775 x 620) into a 1280 x 1024 window, as the view paints it on every
// tick.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "engine/gl/frame_scaler.h"

namespace {

constexpr int kFrameWidth = 775, kFrameHeight = 620;
constexpr int kViewWidth = 1280, kViewHeight = 1024;

// The filter does the same work whatever the pixels are; noise keeps any
// shortcut from looking better than it would on a real frame.
std::vector<uint32_t> noiseFrame() {
  std::mt19937 random(1);
  std::vector<uint32_t> frame(size_t(kFrameWidth) * kFrameHeight);
  for (uint32_t& word : frame) word = uint32_t(random()) | 0xff000000u;
  return frame;
}

}  // namespace

static void scale_775x620_to_1280x1024_us(benchmark::State& state) {
  const std::vector<uint32_t> frame = noiseFrame();
  std::vector<uint32_t> view(size_t(kViewWidth) * kViewHeight);
  engine::gl::FrameScaler scaler;
  for (auto _ : state) {
    scaler.scale(frame.data(), kFrameWidth, kFrameHeight,
                 {view.data(), kViewWidth, kViewHeight, kViewWidth});
    benchmark::DoNotOptimize(view.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(scale_775x620_to_1280x1024_us)->Unit(benchmark::kMicrosecond);
