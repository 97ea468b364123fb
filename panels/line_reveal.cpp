// SPDX-License-Identifier: GPL-2.0-or-later
#include "panels/line_reveal.h"

namespace panels {

// Grows 6, 11, 16 up to exactly 146, then returns none.
std::optional<int> revealedHeight(int height) {
  if (height >= kLinePictureHeight) return std::nullopt;
  return height + kRevealStep;
}

}  // namespace panels
