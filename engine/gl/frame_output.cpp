// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/gl/frame_output.h"

#include <epoxy/gl.h>

#include <cstdio>
#include <vector>

#include "engine/gl/shader_build.h"

namespace engine::gl {
namespace {

// One triangle over the whole target; `along` runs from 0 to 1 across it.
constexpr const char* kScaleVertexShader = R"(#version 330 core
out vec2 along;
void main() {
  vec2 corner = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
  along = corner;
  gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Catmull-Rom over the 4 x 4 texels around each point keeps an edge as
// steep as the frame has it, where bilinear scaling spreads it over two
// pixels; the result is held within the four nearest texels' range, so no
// edge gets a light or dark halo.
constexpr const char* kScaleFragmentShader = R"(#version 330 core
uniform sampler2D frame;
in vec2 along;
out vec4 colour;
vec4 weights(float t) {
  float t2 = t * t, t3 = t2 * t;
  return vec4(-0.5 * t3 + t2 - 0.5 * t, 1.5 * t3 - 2.5 * t2 + 1.0,
              -1.5 * t3 + 2.0 * t2 + 0.5 * t, 0.5 * t3 - 0.5 * t2);
}
void main() {
  ivec2 size = textureSize(frame, 0);
  vec2 at = along * vec2(size) - 0.5;
  ivec2 first = ivec2(floor(at)) - 1;
  vec2 t = fract(at);
  vec4 across = weights(t.x), down = weights(t.y);
  vec4 sum = vec4(0.0), low = vec4(1.0), high = vec4(0.0);
  for (int row = 0; row < 4; ++row) {
    vec4 line = vec4(0.0);
    for (int column = 0; column < 4; ++column) {
      ivec2 texel = clamp(first + ivec2(column, row), ivec2(0), size - 1);
      vec4 c = texelFetch(frame, texel, 0);
      line += across[column] * c;
      if ((row == 1 || row == 2) && (column == 1 || column == 2)) {
        low = min(low, c);
        high = max(high, c);
      }
    }
    sum += down[row] * line;
  }
  colour = vec4(clamp(sum, low, high).rgb, 1.0);
}
)";

// Reads the colour of the bound read framebuffer: bytes R, G, B, A, the
// bottom row first. That is the order the frame's colour is kept in, so a
// software rasteriser copies it as it is (asked for B, G, R, A, llvmpipe
// swapped each pixel's bytes one at a time: 0.7 ms for 775 x 620).
void readBack(int width, int height, uint32_t* pixels) {
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
}

// The frame buffer each surface's last frame is in, until the next frame
// or until its renderer lets its objects go. A program has a view or two.
struct Shown {
  const Surface* surface;
  const FrameOutput* output;
  uint32_t framebuffer;
  int width, height;
};
constexpr int kMaxShown = 8;
Shown shownFrames[kMaxShown] = {};

Shown* shownIn(const Surface* surface) {
  for (Shown& shown : shownFrames) {
    if (shown.surface == surface) return &shown;
  }
  return nullptr;
}

void remember(const Surface& surface, const FrameOutput& output,
              uint32_t framebuffer, int width, int height) {
  Shown* slot = shownIn(&surface);
  if (slot == nullptr) slot = shownIn(nullptr);
  if (slot != nullptr) *slot = {&surface, &output, framebuffer, width, height};
}

void forgetFramesOf(const FrameOutput& output) {
  for (Shown& shown : shownFrames) {
    if (shown.output == &output) shown = Shown();
  }
}

}  // namespace

FrameOutput::~FrameOutput() { forgetFramesOf(*this); }

void forgetShownFrame(const Surface& surface) {
  if (Shown* shown = shownIn(&surface)) *shown = Shown();
}

ShownFrame readShownFrame(Surface& surface) {
  const Shown* shown = shownIn(&surface);
  if (shown == nullptr || !surface.makeCurrent()) return {};
  ShownFrame frame{shown->width, shown->height,
                   std::vector<uint32_t>(size_t(shown->width) * shown->height)};
  glBindFramebuffer(GL_READ_FRAMEBUFFER, shown->framebuffer);
  readBack(frame.width, frame.height, frame.pixels.data());
  return frame;
}

// On a software rasteriser every pixel OpenGL touches costs as much as a
// shaded one: scaling the frame to a 1280 x 1024 window there took more
// processor time than the whole rest of the frame, and even a flip to put
// the top row first cost a tenth of it. So a surface that takes pixels gets
// the frame read back as it is, to scale (and flip) on the processor.
void FrameOutput::present(uint32_t framebuffer, int width, int height,
                          Surface& surface) {
  remember(surface, *this, framebuffer, width, height);
  if (uint32_t* pixels = surface.framePixels(width, height)) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    readBack(width, height, pixels);
    return;
  }
  const bool sameSize = width == surface.width() && height == surface.height();
  if (!sameSize && scaleSharply(framebuffer, width, height, surface)) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, surface.framebuffer());
  glBlitFramebuffer(0, 0, width, height, 0, 0, surface.width(),
                    surface.height(), GL_COLOR_BUFFER_BIT,
                    sameSize ? GL_NEAREST : GL_LINEAR);
}

// The frame is copied into a texture and drawn over the whole surface with
// the sharp filter; false when that cannot be set up.
bool FrameOutput::scaleSharply(uint32_t framebuffer, int width, int height,
                               const Surface& surface) {
  if (!ensureProgram() || !ensureSource(width, height)) return false;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, source_.framebuffer);
  glBlitFramebuffer(0, 0, width, height, 0, 0, width, height,
                    GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, surface.framebuffer());
  glViewport(0, 0, surface.width(), surface.height());
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glUseProgram(program_);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, source_.texture);
  glBindVertexArray(vertexArray_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  return true;
}

bool FrameOutput::ensureProgram() {
  if (program_ != 0) return true;
  if (programFailed_) return false;
  const GLuint vertex = compile(GL_VERTEX_SHADER, {kScaleVertexShader});
  const GLuint fragment = compile(GL_FRAGMENT_SHADER, {kScaleFragmentShader});
  if (vertex != 0 && fragment != 0) program_ = link(vertex, fragment);
  for (GLuint shader : {vertex, fragment}) {
    if (shader != 0) glDeleteShader(shader);
  }
  programFailed_ = program_ == 0;
  if (programFailed_) return false;
  glUseProgram(program_);
  glUniform1i(glGetUniformLocation(program_, "frame"), 0);
  // Core profile draws need a vertex array, even one without attributes.
  glGenVertexArrays(1, &vertexArray_);
  return true;
}

bool FrameOutput::ensureSource(int width, int height) {
  if (source_.width == width && source_.height == height) return true;
  releaseSource();
  glGenTextures(1, &source_.texture);
  glBindTexture(GL_TEXTURE_2D, source_.texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA,
               GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glGenFramebuffers(1, &source_.framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, source_.framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                         source_.texture, 0);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    std::fprintf(stderr, "GL engine: a %dx%d frame texture cannot be made\n",
                 width, height);
    releaseSource();
    return false;
  }
  source_.width = width;
  source_.height = height;
  return true;
}

void FrameOutput::releaseSource() {
  if (source_.framebuffer != 0) glDeleteFramebuffers(1, &source_.framebuffer);
  if (source_.texture != 0) glDeleteTextures(1, &source_.texture);
  source_ = Source();
}

void FrameOutput::release() {
  releaseSource();
  if (program_ != 0) glDeleteProgram(program_);
  if (vertexArray_ != 0) glDeleteVertexArrays(1, &vertexArray_);
  abandon();
}

void FrameOutput::abandon() {
  forgetFramesOf(*this);
  program_ = vertexArray_ = 0;
  programFailed_ = false;
  source_ = Source();
}

}  // namespace engine::gl
