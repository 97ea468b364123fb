// SPDX-License-Identifier: GPL-2.0-or-later
// The line picture's reveal without a window: the heights its ticks leave.
#include "panels/line_reveal.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int> heightsFrom(int height) {
  std::vector<int> heights;
  while (const std::optional<int> next = panels::revealedHeight(height)) {
    heights.push_back(height = *next);
    if (heights.size() > 100) break;
  }
  return heights;
}

TEST(RevealedHeight, GrowsByItsStepUntilThePictureShowsWholeThenEnds) {
  const std::vector<int> heights = heightsFrom(panels::kRevealStartHeight);
  ASSERT_FALSE(heights.empty());
  EXPECT_EQ(heights.front(), panels::kRevealStartHeight + panels::kRevealStep);
  for (size_t k = 1; k < heights.size(); ++k) {
    EXPECT_EQ(heights[k] - heights[k - 1], panels::kRevealStep);
  }
  // The last step uncovers the bottom rows; the next tick ends the reveal.
  EXPECT_GE(heights.back(), panels::kLinePictureHeight);
  EXPECT_LT(heights.back() - panels::kRevealStep, panels::kLinePictureHeight);
}

TEST(RevealedHeight, AWholePictureEndsTheRevealAtOnce) {
  for (int height : {panels::kLinePictureHeight, 500}) {
    SCOPED_TRACE(height);
    EXPECT_EQ(panels::revealedHeight(height), std::nullopt);
  }
}

}  // namespace
