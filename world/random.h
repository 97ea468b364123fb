// SPDX-License-Identifier: GPL-2.0-or-later
// A small random source that gives the same numbers on every machine and
// every build: the generated pictures must be byte-for-byte repeatable, and
// the standard distributions are not specified that tightly.
#pragma once

#include <cstdint>

namespace world {

class Random {
 public:
  explicit Random(uint64_t seed) : state_(seed) {}

  // splitmix64: fast, well mixed, and fully specified.
  uint64_t next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }

  // Uniform in [0, 1), from the top 53 bits.
  double unit() { return double(next() >> 11) * 0x1.0p-53; }

  // Uniform in [low, high).
  double between(double low, double high) {
    return low + (high - low) * unit();
  }

 private:
  uint64_t state_;
};

}  // namespace world
