// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/gl/gl_names.h"

#include <epoxy/gl.h>

namespace engine::gl {
namespace {
// Holds back the deletion of OpenGL objects on this thread while the count is above zero, and
// otherwise hands each name to the delete call of its kind. Counting lets guards nest: with two
// alive, ending the inner one leaves 1 and names are still forgotten.
thread_local int forgetting = 0;
}  // namespace

bool glNamesForgotten() { return forgetting > 0; }

ForgetGlNames::ForgetGlNames() { ++forgetting; }
ForgetGlNames::~ForgetGlNames() { --forgetting; }

// A name is only a number within its context, so the owning context must be current here.
void deleteGlName(GlKind kind, uint32_t name) {
  switch (kind) {
    case GlKind::kTexture:
      glDeleteTextures(1, &name);
      break;
    case GlKind::kBuffer:
      glDeleteBuffers(1, &name);
      break;
    case GlKind::kVertexArray:
      glDeleteVertexArrays(1, &name);
      break;
    case GlKind::kFramebuffer:
      glDeleteFramebuffers(1, &name);
      break;
    case GlKind::kRenderbuffer:
      glDeleteRenderbuffers(1, &name);
      break;
    case GlKind::kProgram:
      glDeleteProgram(name);
      break;
    case GlKind::kShader:
      glDeleteShader(name);
      break;
    case GlKind::kSampler:
      glDeleteSamplers(1, &name);
      break;
  }
}

}  // namespace engine::gl
