// SPDX-License-Identifier: GPL-2.0-or-later
// A picture's pixels with all their mipmap levels in one block, built on the
// processor while the world loads, so that the GL only copies them and the
// first frame builds nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::gl {

// How a picture's pixels are kept, as its file holds them.
enum class PixelKind {
  kColour,  // 4 bytes: sRGB red, green, blue, then linear alpha
  kGrey,    // 1 byte: sRGB grey, opaque (a greyscale file)
  kAlpha,   // 1 byte: linear alpha over white (a grey-and-alpha file whose
            // grey is white throughout)
};

int bytesPerPixel(PixelKind kind);

// 8-bit sRGB to linear light (0..1) and back, rounded to the nearest step.
float linearOfSrgb(uint8_t encoded);
uint8_t srgbOfLinear(float linear);

struct MipLevel {
  int width = 0;
  int height = 0;
  size_t offset = 0;  // in bytes from the start of the block
};

// Level 0 is width x height; each further level halves each side (rounding
// down, at least 1), to 1 x 1, as OpenGL counts them.
std::vector<MipLevel> mipLevels(int width, int height, PixelKind kind);
// The bytes of all the levels together.
size_t mipChainBytes(int width, int height, PixelKind kind);

// Fills levels 1 and on of `chain` from level 0. Each texel is the mean of
// the area of the level above that it covers, taken in linear light: sRGB
// values are decoded, averaged and encoded again; alpha is averaged as it
// is. A texel never reaches across the picture's edge, so a map that wraps
// keeps its seam where level 0 has it.
void fillMipLevels(uint8_t* chain, int width, int height, PixelKind kind);

}  // namespace engine::gl
