// SPDX-License-Identifier: GPL-2.0-or-later
// Takes a finished frame to its surface: scaled into the surface's
// framebuffer (a window's own GL framebuffer: nothing is read back), or
// read back as it is into the surface's own pixels, for it to scale on the
// processor (frame_scaler.h) when it shows them. It owns the GL objects and
// buffers the scaling needs.
#pragma once

#include <cstdint>

#include "engine/gl/surface.h"

namespace engine::gl {

class FrameOutput {
 public:
  FrameOutput() = default;
  ~FrameOutput();
  FrameOutput(const FrameOutput&) = delete;
  FrameOutput& operator=(const FrameOutput&) = delete;

  // Shows the colour of `framebuffer` (`width` x `height`, single-sampled)
  // in the surface, whose context is current.
  void present(uint32_t framebuffer, int width, int height, Surface& surface);
  // Deletes its GL objects; their context must be current.
  void release();
  // Forgets them without deleting: their context is gone.
  void abandon();

 private:
  // The frame as a texture, which the scaling samples.
  struct Source {
    int width = 0, height = 0;
    uint32_t framebuffer = 0, texture = 0;
  };

  bool scaleSharply(uint32_t framebuffer, int width, int height,
                    const Surface& surface);
  bool ensureProgram();
  bool ensureSource(int width, int height);
  void releaseSource();

  uint32_t program_ = 0, vertexArray_ = 0;
  bool programFailed_ = false;
  Source source_;
};

// A detached surface keeps no last frame (readShownFrame in surface.h).
void forgetShownFrame(const Surface& surface);

}  // namespace engine::gl
