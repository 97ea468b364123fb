// Reads a glTF 2.0 world (JSON, buffers beside it or embedded) into plain
// data. Images come only from the bitmap folder; anything malformed,
// truncated, too large or pointing elsewhere is refused with a reason.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/gl/world.h"

namespace engine::gl {

struct LoadError {
  std::string element;  // what failed: "file", "images[2] (earth.png)", ...
  std::string reason;
};

// Fills `world` from `file`; on failure `world` is left empty.
std::optional<LoadError> loadWorldFile(const std::string& file,
                                       const std::string& bitmapFolder,
                                       World& world);

// An image's pixels: width x height x 4 bytes, RGBA, rows from the top.
using Pixels = std::unique_ptr<uint8_t, void (*)(void*)>;
// Decodes a loaded world's image; null only when memory runs out.
Pixels decodePixels(const Image& image);

}  // namespace engine::gl
