// SPDX-License-Identifier: GPL-2.0-or-later
#include "panels/display_options.h"

namespace panels {

// Maps option items to engine values; an item of -1 gives 1024x768 and lights off.
Resolution resolutionOf(int32_t item) {
  constexpr Resolution kResolutions[] = {{800, 600}, {1024, 768}};
  return kResolutions[item == 0 ? 0 : 1];
}

int32_t lightsOnFor(int32_t item) { return item == kOptionOnItem ? 1 : 0; }

}  // namespace panels
