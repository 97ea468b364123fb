// SPDX-License-Identifier: GPL-2.0-or-later
// The pictures the engine draws, read back: a small headless surface (the
// software rasteriser here), the engine drawing test worlds into it, and
// what the tests read from its pixels.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "engine/gl/gl_backend.h"
#include "engine/gl/headless_surface.h"
#include "tests/gl/test_world.h"

namespace render {

using engine::gl::GlBackend;
using engine::gl::HeadlessSurface;
using test::Body;
using test::TestWorld;

inline constexpr engine::WindowHandle kWindow = 42;
inline constexpr int kWidth = 160;
inline constexpr int kHeight = 120;
inline constexpr int kCentreX = kWidth / 2;
inline constexpr int kCentreY = kHeight / 2;

struct Frame {
  std::vector<uint8_t> rgba;

  std::array<int, 3> at(int x, int y) const {
    const size_t i = (size_t(y) * kWidth + x) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2]};
  }
  int alpha(int x, int y) const {
    return rgba[(size_t(y) * kWidth + x) * 4 + 3];
  }
  double brightness(int x, int y) const {
    const auto [r, g, b] = at(x, y);
    return (r + g + b) / 3.0;
  }
  // How many pixels of row y are not black: the width of what is drawn.
  int drawnWidth(int y) const {
    int drawn = 0;
    for (int x = 0; x < kWidth; ++x) drawn += brightness(x, y) > 20;
    return drawn;
  }
};

// The frame is sRGB: the value a colour of `linear` light is stored as, and
// back.
inline int encoded(double linear) {
  const double v = linear <= 0.0031308
                       ? linear * 12.92
                       : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
  return int(std::lround(v * 255));
}
inline double decoded(double value) {
  const double v = value / 255;
  return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

MATCHER_P2(ColourNear, expected, tolerance, "") {
  for (int c = 0; c < 3; ++c) {
    if (std::abs(arg[c] - expected[c]) > tolerance) {
      *result_listener << "is " << arg[0] << "," << arg[1] << "," << arg[2];
      return false;
    }
  }
  return true;
}

class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(surface.valid()) << surface.error();
    engine::gl::attach(kWindow, surface);
  }
  void TearDown() override { engine::gl::detach(kWindow); }

  // Loads `world`, changed by `edit`, and aims its camera from `from` at
  // `at`.
  void show(const TestWorld& world, std::array<double, 3> from,
            std::array<double, 3> at = {0, 0, 0},
            const TestWorld::Edit& edit = {}) {
    world.write(folder.path(), "world.wld", edit);
    ASSERT_EQ(engine.loadWorld("world.wld", "", "Bitmaps", 0), 0)
        << test::readText("error.log");
    camera = engine.cameraGetUsingName("camera");
    engine.cameraSetLocation(camera, from[0], from[1], from[2]);
    engine.cameraPointAt(camera, at[0], at[1], at[2]);
    engine.cameraSetZoom(camera, 60);
  }

  Frame frame() {
    now += 0.1;
    EXPECT_EQ(engine.render(kWindow, camera), 1);
    return {surface.readPixels()};
  }

  int32_t object(const char* name) {
    return engine.objectGetObjectUsingName(name);
  }

  HeadlessSurface surface{kWidth, kHeight};
  test::TempFolder folder;
  double now = 0;
  GlBackend engine{[this] { return now; }};
  int32_t camera = 0;
};

}  // namespace render
