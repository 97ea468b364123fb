// SPDX-License-Identifier: GPL-2.0-or-later
// What the GL engine draws into: an OpenGL context and framebuffer owned by
// someone else (the program's window, or a headless context in tests and in
// the world generator). The engine never creates windows.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/state3d.h"

namespace engine::gl {

class Surface {
 public:
  virtual ~Surface() = default;
  // Makes the surface's OpenGL context current with its framebuffer bound;
  // false when it has no usable context (yet).
  virtual bool makeCurrent() = 0;
  // The framebuffer object to draw the finished frame into (0: the default
  // framebuffer), valid while the context is current.
  virtual uint32_t framebuffer() const = 0;
  // The size of that framebuffer in device pixels.
  virtual int width() const = 0;
  virtual int height() const = 0;
  // False while nothing of the surface can be seen: render skips drawing.
  virtual bool isVisible() const = 0;
  // A surface that shows frames as pixels of its own returns room for one
  // frame of `width` x `height`: four bytes R, G, B, A a pixel, the bottom
  // row first, no padding. The engine then reads the frame back there at its
  // own size, unscaled, instead of drawing it into framebuffer(). nullptr
  // (the default): the frame is scaled into framebuffer().
  virtual uint32_t* framePixels(int /*width*/, int /*height*/) {
    return nullptr;
  }
  // The frame is in framebuffer() or framePixels(): show it.
  virtual void present() = 0;
};

// Whether the current context's driver draws on 3D hardware, not with a
// software rasteriser (the card check's answer), so a view can choose how
// it shows frames before the engine starts.
bool currentContextIsHardware();

// The last frame the engine showed in `surface`, at the frame's own size:
// bytes R, G, B, A, the bottom row first; empty when there is none. It
// makes the surface current. A picture of a view that shows frames in a
// window of its own comes from here.
struct ShownFrame {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
};
ShownFrame readShownFrame(Surface& surface);

// STATE_engine_render(window, camera) draws into the surface attached under
// `window`. The surface must stay alive until it is detached.
void attach(WindowHandle window, Surface& surface);
void detach(WindowHandle window);

}  // namespace engine::gl
