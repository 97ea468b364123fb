// SPDX-License-Identifier: GPL-2.0-or-later
// The display options without a window: the resolution of each choice and
// the flag Light and Shadow gives the presentation.
#include "panels/display_options.h"

#include <gtest/gtest.h>

namespace {

TEST(ResolutionOf, TheFirstItemIsTheSmallFrameAnyOtherTheLargeOne) {
  const struct {
    int32_t item;
    int32_t width, height;
  } cases[] = {{0, 800, 600}, {1, 1024, 768}, {-1, 1024, 768}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    const panels::Resolution chosen = panels::resolutionOf(c.item);
    EXPECT_EQ(chosen.width, c.width);
    EXPECT_EQ(chosen.height, c.height);
    EXPECT_EQ(chosen.pixels(), c.width * c.height);
  }
}

TEST(LightsOnFor, OnlyTheOnItemLightsTheBodies) {
  EXPECT_EQ(panels::lightsOnFor(panels::kOptionOnItem), 1);
  for (int32_t item : {1, -1}) {
    SCOPED_TRACE(item);
    EXPECT_EQ(panels::lightsOnFor(item), 0);
  }
}

}  // namespace
