#include "engine/gl/frame_output.h"

#include <epoxy/gl.h>

namespace engine::gl {

void FrameOutput::present(uint32_t framebuffer, int width, int height,
                          Surface& surface) {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
  if (uint32_t* pixels = surface.framePixels(width, height)) {
    readBack(width, height, pixels);
  } else {
    scaleInto(surface.framebuffer(), width, height, surface.width(),
              surface.height());
  }
}

// On a software rasteriser every pixel OpenGL touches costs as much as a
// shaded one: scaling the frame to a 1280 x 1024 window there took more
// processor time than the whole rest of the frame, and even a flip to put
// the top row first cost a tenth of it. So the frame is read as it is and
// the surface scales it with its own, far cheaper, code.
void FrameOutput::readBack(int width, int height, uint32_t* pixels) {
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
               pixels);
}

void FrameOutput::scaleInto(uint32_t target, int width, int height,
                            int targetWidth, int targetHeight) {
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
  const bool sameSize = width == targetWidth && height == targetHeight;
  glBlitFramebuffer(0, 0, width, height, 0, 0, targetWidth, targetHeight,
                    GL_COLOR_BUFFER_BIT, sameSize ? GL_NEAREST : GL_LINEAR);
}

}  // namespace engine::gl
