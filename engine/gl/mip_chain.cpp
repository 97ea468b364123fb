// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/gl/mip_chain.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine::gl {
namespace {

constexpr int kMaxChannels = 4;
// Linear light in this many steps is fine enough that encoding it again
// to 8-bit sRGB is exact to a twentieth of a step even in the darkest
// shades, where sRGB's steps are the finest.
constexpr int kLinearSteps = 65535;

double srgbEncoded(double linear) {
  return linear <= 0.0031308 ? 12.92 * linear
                             : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
}

double srgbDecoded(double encoded) {
  return encoded <= 0.04045 ? encoded / 12.92
                            : std::pow((encoded + 0.055) / 1.055, 2.4);
}

using Decoding = std::array<float, 256>;

const Decoding& srgbToLinear() {
  static const Decoding table = [] {
    Decoding t{};
    for (int i = 0; i < 256; ++i) t[i] = float(srgbDecoded(i / 255.0));
    return t;
  }();
  return table;
}

const Decoding& asItIs() {
  static const Decoding table = [] {
    Decoding t{};
    for (int i = 0; i < 256; ++i) t[i] = float(i / 255.0);
    return t;
  }();
  return table;
}

uint8_t byteOf(float value) {
  return uint8_t(std::lround(std::clamp(value, 0.0f, 1.0f) * 255));
}

bool inLinearLight(PixelKind kind, int channel) {
  return kind == PixelKind::kGrey ||
         (kind == PixelKind::kColour && channel < 3);
}

// The texels of a side of `from` texels that each texel of a side of `to`
// covers, with the share of it that each covers.
struct Taps {
  struct Tap {
    int source;
    float share;
  };
  std::vector<Tap> taps;
  std::vector<size_t> first;  // taps of texel i: [first[i], first[i + 1])
};

Taps tapsAlong(int from, int to) {
  Taps along;
  const double step = double(from) / to;
  for (int i = 0; i < to; ++i) {
    along.first.push_back(along.taps.size());
    const double begin = i * step, end = (i + 1) * step;
    for (int s = int(begin); s < std::min(from, int(std::ceil(end))); ++s) {
      const double covered =
          std::min(end, s + 1.0) - std::max(begin, double(s));
      if (covered > 0) along.taps.push_back({s, float(covered / step)});
    }
  }
  along.first.push_back(along.taps.size());
  return along;
}

// A level of half the sides of the one above, the usual case: each texel is
// the mean of the four below it, summed in the same order as the taps of
// fillLevel take them, so that the two agree to the bit, at a fraction of
// the cost for the largest maps.
void fillHalfLevel(const uint8_t* from, const MipLevel& above, uint8_t* to,
                   const MipLevel& level, PixelKind kind,
                   const Decoding* const* decoding) {
  const int channels = bytesPerPixel(kind);
  const size_t aboveRow = size_t(above.width) * channels;
  for (int y = 0; y < level.height; ++y) {
    const uint8_t* top = from + 2 * size_t(y) * aboveRow;
    const uint8_t* bottom = top + aboveRow;
    uint8_t* out = to + size_t(y) * level.width * channels;
    for (int x = 0; x < level.width; ++x) {
      for (int c = 0; c < channels; ++c) {
        const Decoding& linear = *decoding[c];
        const size_t left = 2 * size_t(x) * channels + c;
        const size_t right = left + channels;
        float sum = 0;
        sum += 0.25f * linear[top[left]];
        sum += 0.25f * linear[top[right]];
        sum += 0.25f * linear[bottom[left]];
        sum += 0.25f * linear[bottom[right]];
        *out++ = inLinearLight(kind, c) ? srgbOfLinear(sum) : byteOf(sum);
      }
    }
  }
}

void fillLevel(const uint8_t* from, const MipLevel& above, uint8_t* to,
               const MipLevel& level, PixelKind kind) {
  const int channels = bytesPerPixel(kind);
  const Decoding* decoding[kMaxChannels];
  for (int c = 0; c < channels; ++c) {
    decoding[c] = inLinearLight(kind, c) ? &srgbToLinear() : &asItIs();
  }
  if (above.width == 2 * level.width && above.height == 2 * level.height) {
    fillHalfLevel(from, above, to, level, kind, decoding);
    return;
  }
  const Taps across = tapsAlong(above.width, level.width);
  const Taps down = tapsAlong(above.height, level.height);
  for (int y = 0; y < level.height; ++y) {
    for (int x = 0; x < level.width; ++x) {
      float sum[kMaxChannels] = {};
      for (size_t j = down.first[y]; j < down.first[y + 1]; ++j) {
        const Taps::Tap row = down.taps[j];
        const uint8_t* line =
            from + size_t(row.source) * above.width * channels;
        for (size_t i = across.first[x]; i < across.first[x + 1]; ++i) {
          const Taps::Tap column = across.taps[i];
          const uint8_t* texel = line + size_t(column.source) * channels;
          const float share = row.share * column.share;
          for (int c = 0; c < channels; ++c) {
            sum[c] += share * (*decoding[c])[texel[c]];
          }
        }
      }
      uint8_t* out = to + (size_t(y) * level.width + x) * channels;
      for (int c = 0; c < channels; ++c) {
        out[c] = inLinearLight(kind, c) ? srgbOfLinear(sum[c]) : byteOf(sum[c]);
      }
    }
  }
}

}  // namespace

int bytesPerPixel(PixelKind kind) { return kind == PixelKind::kColour ? 4 : 1; }

float linearOfSrgb(uint8_t encoded) { return srgbToLinear()[encoded]; }

uint8_t srgbOfLinear(float linear) {
  static const std::vector<uint8_t> table = [] {
    std::vector<uint8_t> t(kLinearSteps + 1);
    for (int i = 0; i <= kLinearSteps; ++i) {
      t[i] = uint8_t(std::lround(255 * srgbEncoded(double(i) / kLinearSteps)));
    }
    return t;
  }();
  return table[size_t(
      std::lround(std::clamp(linear, 0.0f, 1.0f) * kLinearSteps))];
}

std::vector<MipLevel> mipLevels(int width, int height, PixelKind kind) {
  std::vector<MipLevel> levels;
  size_t offset = 0;
  for (;;) {
    levels.push_back({width, height, offset});
    offset += size_t(width) * size_t(height) * size_t(bytesPerPixel(kind));
    if (width == 1 && height == 1) return levels;
    width = std::max(1, width / 2);
    height = std::max(1, height / 2);
  }
}

size_t mipChainBytes(int width, int height, PixelKind kind) {
  const MipLevel last = mipLevels(width, height, kind).back();
  return last.offset + size_t(bytesPerPixel(kind));
}

void fillMipLevels(uint8_t* chain, int width, int height, PixelKind kind) {
  const std::vector<MipLevel> levels = mipLevels(width, height, kind);
  for (size_t l = 1; l < levels.size(); ++l) {
    fillLevel(chain + levels[l - 1].offset, levels[l - 1],
              chain + levels[l].offset, levels[l], kind);
  }
}

}  // namespace engine::gl
