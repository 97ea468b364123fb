// SPDX-License-Identifier: GPL-2.0-or-later
// The display options of the preferences panel: what each choice asks of
// the engine and of the body presentation.
#pragma once

#include <cstdint>

namespace panels {

// The choice "On" of an option group is its item 0.
inline constexpr int32_t kOptionOnItem = 0;

// A frame size of "GFX Resolution"; the engine's picture quality is its
// pixel count.
struct Resolution {
  int32_t width;
  int32_t height;
  int32_t pixels() const { return width * height; }
};
// 800x600 for item 0, 1024x768 for any other.
Resolution resolutionOf(int32_t item);
// The option always asks for full colour, whatever the engine start set.
inline constexpr int32_t kColourBits = 32;

// The body presentation's LightsOn flag for a Light and Shadow item.
int32_t lightsOnFor(int32_t item);

}  // namespace panels
