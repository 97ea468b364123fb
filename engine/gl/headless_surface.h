// SPDX-License-Identifier: GPL-2.0-or-later
// A surface with no window: its own OpenGL context (EGL, surfaceless, so no
// display server is needed) and a frame buffer of a given size whose pixels
// can be read back. The engine's tests draw into it, and so does the world
// generator for the bodies' portraits.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/gl/surface.h"

namespace engine::gl {

class HeadlessSurface : public Surface {
 public:
  HeadlessSurface(int width, int height);
  ~HeadlessSurface() override;
  HeadlessSurface(const HeadlessSurface&) = delete;
  HeadlessSurface& operator=(const HeadlessSurface&) = delete;

  // False when no context could be made; error() says why.
  bool valid() const;
  const std::string& error() const { return error_; }

  bool makeCurrent() override;
  uint32_t framebuffer() const override { return framebuffer_; }
  int width() const override { return width_; }
  int height() const override { return height_; }
  bool isVisible() const override { return visible_; }
  void present() override { ++presented_; }

  void setVisible(bool visible) { visible_ = visible; }
  // How many frames the engine has finished into this surface.
  int presentedFrames() const { return presented_; }
  // The driver's name for itself ("llvmpipe (LLVM 15.0.6, 256 bits)").
  std::string renderer();
  // The frame buffer's pixels, RGBA, the top row first.
  std::vector<uint8_t> readPixels();

 private:
  struct Context;
  std::unique_ptr<Context> context_;
  std::string error_;
  int width_;
  int height_;
  bool visible_ = true;
  int presented_ = 0;
  uint32_t framebuffer_ = 0;
  uint32_t color_ = 0;
  uint32_t depth_ = 0;
};

}  // namespace engine::gl
