// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/gl/shader_build.h"

#include <epoxy/gl.h>

#include <cstdio>

namespace engine::gl {

uint32_t compile(uint32_t kind, std::initializer_list<const char*> sources) {
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, GLsizei(sources.size()), sources.begin(), nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    std::fprintf(stderr, "GL engine: shader does not compile: %s\n", log);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

uint32_t link(uint32_t vertex, uint32_t fragment) {
  const GLuint program = glCreateProgram();
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  glLinkProgram(program);
  // Attached, the shaders would live as long as the program, with what
  // their compiling left (about half a megabyte a variant when they were
  // compiled afresh); the linked program needs neither.
  glDetachShader(program, vertex);
  glDetachShader(program, fragment);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    std::fprintf(stderr, "GL engine: shader does not link: %s\n", log);
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

}  // namespace engine::gl
