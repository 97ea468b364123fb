// SPDX-License-Identifier: GPL-2.0-or-later
// Compiling and linking the engine's shaders; a failure is reported on the
// standard error and answers 0.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace engine::gl {

// A shader of `kind` from the concatenated `sources`.
uint32_t compile(uint32_t kind, std::initializer_list<const char*> sources);
uint32_t link(uint32_t vertex, uint32_t fragment);

}  // namespace engine::gl
