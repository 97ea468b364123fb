// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/gl/headless_surface.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <cstring>

namespace engine::gl {
namespace {

// Mesa's surfaceless platform needs no X server or device node; the
// default display is the fallback for other drivers.
EGLDisplay openDisplay() {
  // Asked without a display, this looks at the client extensions, which can be read before any
  // display is opened.
  if (epoxy_has_egl_extension(EGL_NO_DISPLAY,
                              "EGL_MESA_platform_surfaceless")) {
    EGLDisplay display = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA,
                                                  EGL_DEFAULT_DISPLAY, nullptr);
    if (display != EGL_NO_DISPLAY) return display;
  }
  return eglGetDisplay(EGL_DEFAULT_DISPLAY);
}

}  // namespace

// Both handles start as none, so the destructor can tell whether there is a context whose objects
// need deleting.
struct HeadlessSurface::Context {
  EGLDisplay display = EGL_NO_DISPLAY;
  EGLContext context = EGL_NO_CONTEXT;
};

// A step that fails leaves its reason in error_ instead of throwing, so callers check valid()
// afterwards. Sizes below 1 are raised to 1.
HeadlessSurface::HeadlessSurface(int width, int height)
    : context_(std::make_unique<Context>()),
      width_(std::max(1, width)),
      height_(std::max(1, height)) {
  EGLDisplay display = openDisplay();
  if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) {
    error_ = "no EGL display";
    return;
  }
  context_->display = display;
  const EGLint configWanted[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
                                 EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint configs = 0;
  // The API is bound before the context is created, because EGL creates contexts for the bound API
  // and starts out with OpenGL ES. Choosing can succeed with no match, hence the test of the
  // count.
  if (!eglBindAPI(EGL_OPENGL_API) ||
      !eglChooseConfig(display, configWanted, &config, 1, &configs) ||
      configs == 0) {
    error_ = "no EGL configuration for desktop OpenGL";
    return;
  }
  const EGLint contextWanted[] = {EGL_CONTEXT_MAJOR_VERSION,
                                  3,
                                  EGL_CONTEXT_MINOR_VERSION,
                                  3,
                                  EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                  EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                  EGL_NONE};
  context_->context =
      eglCreateContext(display, config, EGL_NO_CONTEXT, contextWanted);
  // With no EGL surface bound there is no default frame buffer to draw into; the one built below
  // takes its place.
  if (context_->context == EGL_NO_CONTEXT ||
      !eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE,
                      context_->context)) {
    error_ = "no OpenGL 3.3 core context";
    context_->context = EGL_NO_CONTEXT;
    return;
  }
  glGenFramebuffers(1, &framebuffer_);
  glGenRenderbuffers(1, &color_);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, color_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width_, height_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                            GL_RENDERBUFFER, color_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT,
                            GL_RENDERBUFFER, depth_);
  // The context is kept on this failure: valid() answers false because of error_, while the
  // destructor still deletes the objects.
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    error_ = "no frame buffer of that size";
  }
  // New renderbuffer storage has undefined contents, so the picture starts as opaque black.
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
}

HeadlessSurface::~HeadlessSurface() {
  if (context_->context == EGL_NO_CONTEXT) return;
  // Another surface's context may be current by now, and the deletions below act on whichever one
  // is.
  eglMakeCurrent(context_->display, EGL_NO_SURFACE, EGL_NO_SURFACE,
                 context_->context);
  glDeleteFramebuffers(1, &framebuffer_);
  glDeleteRenderbuffers(1, &color_);
  glDeleteRenderbuffers(1, &depth_);
  // A context that is still current would only be marked for destruction, so it is released first.
  eglMakeCurrent(context_->display, EGL_NO_SURFACE, EGL_NO_SURFACE,
                 EGL_NO_CONTEXT);
  eglDestroyContext(context_->display, context_->context);
  // The display stays initialised: other surfaces may share it.
}

bool HeadlessSurface::valid() const {
  return context_->context != EGL_NO_CONTEXT && error_.empty();
}

// Binds the frame buffer on each call, since drawing in between may have left another one bound in
// this context.
bool HeadlessSurface::makeCurrent() {
  if (!valid() || !eglMakeCurrent(context_->display, EGL_NO_SURFACE,
                                  EGL_NO_SURFACE, context_->context)) {
    return false;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  return true;
}

std::string HeadlessSurface::renderer() {
  if (!makeCurrent()) return "";
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  return name ? name : "";
}

std::vector<uint8_t> HeadlessSurface::readPixels() {
  // Zero-filled at full size, so a caller that cannot get the context still receives width x
  // height x 4 bytes. Widening to size_t first keeps the product from overflowing int.
  std::vector<uint8_t> pixels(size_t(width_) * height_ * 4);
  if (!makeCurrent()) return pixels;
  glFinish();
  // Packs the rows without padding, whatever was set before: at width 3 a row is 12 bytes, which
  // an alignment of 8 would stretch to 16, past what the buffer holds.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // OpenGL's first row is the bottom one.
  const size_t row = size_t(width_) * 4;
  std::vector<uint8_t> swap(row);
  // Rows are swapped in pairs from the outside in; with 5 rows, 0 trades with 4 and 1 with 3, and
  // the middle one stays.
  for (int y = 0; y < height_ / 2; ++y) {
    uint8_t* top = pixels.data() + y * row;
    uint8_t* bottom = pixels.data() + (height_ - 1 - y) * row;
    std::memcpy(swap.data(), top, row);
    std::memcpy(top, bottom, row);
    std::memcpy(bottom, swap.data(), row);
  }
  return pixels;
}

}  // namespace engine::gl
