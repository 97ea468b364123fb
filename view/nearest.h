// Whole numbers from reals as the view takes them.
#pragma once

#include <cmath>

namespace view {

// The nearest whole number, a half going to the even neighbour (the default
// rounding mode, which this program never changes), carried on as a real.
inline double nearest(double value) { return std::nearbyint(value); }

}  // namespace view
