// SPDX-License-Identifier: GPL-2.0-or-later
// Owning holders of OpenGL object names. Each deletes its object when it is
// reset or destroyed, in the context that is current then; while a
// ForgetGlNames lives on the thread, they forget their objects instead,
// because their context is gone and took the objects with it.
#pragma once

#include <cstdint>
#include <utility>

namespace engine::gl {

enum class GlKind {
  kTexture,
  kBuffer,
  kVertexArray,
  kFramebuffer,
  kRenderbuffer,
  kProgram,
  kShader,
  kSampler
};

// Deletes one object of that kind (defined with the GL calls).
void deleteGlName(GlKind kind, uint32_t name);
bool glNamesForgotten();

template <GlKind Kind>
class GlName {
 public:
  GlName() = default;
  explicit GlName(uint32_t name) : name_(name) {}
  GlName(GlName&& other) noexcept : name_(std::exchange(other.name_, 0)) {}
  GlName& operator=(GlName&& other) noexcept {
    if (this != &other) reset(std::exchange(other.name_, 0));
    return *this;
  }
  ~GlName() { reset(); }

  uint32_t get() const { return name_; }
  explicit operator bool() const { return name_ != 0; }
  void reset(uint32_t name = 0) {
    if (name_ != 0 && !glNamesForgotten()) deleteGlName(Kind, name_);
    name_ = name;
  }

 private:
  uint32_t name_ = 0;
};

using GlTexture = GlName<GlKind::kTexture>;
using GlBuffer = GlName<GlKind::kBuffer>;
using GlVertexArray = GlName<GlKind::kVertexArray>;
using GlFramebuffer = GlName<GlKind::kFramebuffer>;
using GlRenderbuffer = GlName<GlKind::kRenderbuffer>;
using GlProgram = GlName<GlKind::kProgram>;
using GlShader = GlName<GlKind::kShader>;
using GlSampler = GlName<GlKind::kSampler>;

// While one lives, holders let go of their names without deleting them.
class ForgetGlNames {
 public:
  ForgetGlNames();
  ~ForgetGlNames();
  ForgetGlNames(const ForgetGlNames&) = delete;
  ForgetGlNames& operator=(const ForgetGlNames&) = delete;
};

}  // namespace engine::gl
