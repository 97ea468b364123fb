// SPDX-License-Identifier: GPL-2.0-or-later
#include "world/parallel.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace world {

// Spreads the rows over threads that each take the next number from a shared atomic counter, so
// slow and quick rows balance out; the caller works too and returns after joining the rest.
void forEachRow(int rows, const std::function<void(int)>& row) {
  // hardware_concurrency() may give 0; the clamp then leaves the caller working alone.
  const int threads =
      std::clamp<int>(std::thread::hardware_concurrency(), 1, 8);
  std::atomic<int> nextRow{0};
  auto work = [&] {
    for (int y = nextRow++; y < rows; y = nextRow++) row(y);
  };
  std::vector<std::thread> pool;
  for (int t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  for (std::thread& thread : pool) thread.join();
}

void forEachLine(QImage& image, const std::function<void(int, QRgb*)>& line) {
  uchar* const pixels = image.bits();
  const qsizetype stride = image.bytesPerLine();
  forEachRow(image.height(), [&](int row) {
    line(row, reinterpret_cast<QRgb*>(pixels + row * stride));
  });
}

}  // namespace world
