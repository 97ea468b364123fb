// SPDX-License-Identifier: GPL-2.0-or-later
// The facts box's ticker: the general facts in turn, one a tick.
#pragma once

namespace panels {

// The index of the fact a tick shows: `index`, or the first fact once
// `index` has run past the last of `count`.
int factToShow(int index, int count);

}  // namespace panels
