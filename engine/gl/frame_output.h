// Takes a finished frame to its surface: either scaled into the surface's
// framebuffer (a window's own GL framebuffer: nothing is read back) or read
// back as pixels for a surface that shows them itself.
#pragma once

#include <cstdint>

#include "engine/gl/surface.h"

namespace engine::gl {

class FrameOutput {
 public:
  // Shows the colour of `framebuffer` (`width` x `height`, single-sampled)
  // in the surface, whose context is current.
  void present(uint32_t framebuffer, int width, int height, Surface& surface);

 private:
  static void readBack(int width, int height, uint32_t* pixels);
  static void scaleInto(uint32_t target, int width, int height,
                        int targetWidth, int targetHeight);
};

}  // namespace engine::gl
