// SPDX-License-Identifier: GPL-2.0-or-later
// The reveal of the line picture over the info box: a selection cuts the
// picture to a strip of its top rows, and each tick of its timer uncovers
// more rows from the top down until it shows whole.
#pragma once

#include <optional>

namespace panels {

inline constexpr int kLinePictureHeight = 146;  // the picture's own height
inline constexpr int kRevealStartHeight = 6;    // the strip a selection leaves
inline constexpr int kRevealStep = 5;           // rows uncovered per tick

// The height one tick leaves the picture at; none once it shows whole, when
// the reveal is over and its timer stops.
std::optional<int> revealedHeight(int height);

}  // namespace panels
