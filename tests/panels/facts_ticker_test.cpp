// SPDX-License-Identifier: GPL-2.0-or-later
// The facts ticker without a window: the index a tick shows.
#include "panels/facts_ticker.h"

#include <gtest/gtest.h>

namespace {

TEST(FactToShow, AnIndexInTheListStaysAndOnePastItWrapsToTheFirst) {
  const struct {
    int index, count, shown;
  } cases[] = {{0, 15, 0}, {14, 15, 14}, {15, 15, 0}, {99, 15, 0}, {0, 1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(panels::factToShow(c.index, c.count), c.shown);
  }
}

}  // namespace
