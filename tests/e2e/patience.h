// SPDX-License-Identifier: GPL-2.0-or-later
// Waiting for the program without guessing how long it takes: conditions
// are polled until they hold or a generous limit passes, never slept on.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace e2e {

// A sanitized build runs the program several times slower; limits stretch
// by this much there.
#ifdef HELIOVEX_E2E_SANITIZED
inline constexpr int kSlowdown = 4;
#else
inline constexpr int kSlowdown = 1;
#endif

// A limit for something that takes `limit` in an ordinary build.
inline std::chrono::milliseconds patience(std::chrono::milliseconds limit) {
  return limit * kSlowdown;
}

// Asks `done` every `interval` until it answers true (then true) or
// `timeout` has passed (then false).
inline bool eventually(
    const std::function<bool()>& done, std::chrono::milliseconds timeout,
    std::chrono::milliseconds interval = std::chrono::milliseconds(200)) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (true) {
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(interval);
  }
}

}  // namespace e2e
