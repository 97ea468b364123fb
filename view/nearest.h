// SPDX-License-Identifier: GPL-2.0-or-later
// Whole numbers from reals as the view takes them.
#pragma once

#include <cmath>

namespace view {

// The nearest whole number, a half going to the even neighbour (the default
// rounding mode, which this program never changes), carried on as a real.
// A whole number has no sign of its own at zero: -0.4 gives 0, not -0.
inline double nearest(double value) {
  const double whole = std::nearbyint(value);
  return whole == 0 ? 0.0 : whole;
}

}  // namespace view
