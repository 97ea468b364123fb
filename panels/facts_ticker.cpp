// SPDX-License-Identifier: GPL-2.0-or-later
#include "panels/facts_ticker.h"

namespace panels {

// The wrap is tested before the read, so the index read is always in the
// list.
int factToShow(int index, int count) { return index > count - 1 ? 0 : index; }

}  // namespace panels
