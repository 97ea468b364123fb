// SPDX-License-Identifier: GPL-2.0-or-later
// The one QApplication of a benchmark program that makes widgets, on Qt's
// offscreen platform.
#pragma once

namespace bench {

// Makes the application on the first call; later calls find it.
void ensureApplication();

}  // namespace bench
