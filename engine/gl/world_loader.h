// SPDX-License-Identifier: GPL-2.0-or-later
// Reads a glTF 2.0 world (JSON, buffers beside it or embedded) into plain
// data. Images come only from the bitmap folder; anything malformed,
// truncated, too large or pointing elsewhere is refused with a reason.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/gl/world.h"

namespace engine::gl {

// What loading one world may take in memory, all told: the document while it
// is parsed (its text three times over: the text, the parser's buffer and
// the parsed strings, and each value it holds), its buffers, the geometry as
// the engine keeps it, and each picture's file, pixels (with their mipmaps)
// and the decoder's working copy of them, counted once however many textures
// name it. The loader adds up what the file declares before it allocates any of
// it, so a world over the budget fails without having taken the memory.
inline constexpr uint64_t kWorldMemoryBudget = uint64_t(512) << 20;

struct LoadError {
  std::string element;  // what failed: "file", "images[2] (earth.png)", ...
  std::string reason;
};

// Fills `world` from `file`, its pictures decoded (several at once); on
// failure `world` is left empty.
std::optional<LoadError> loadWorldFile(const std::string& file,
                                       const std::string& bitmapFolder,
                                       World& world);

}  // namespace engine::gl
