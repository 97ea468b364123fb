// SPDX-License-Identifier: GPL-2.0-or-later
// The window's reveal of the line picture after a selection.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTimer>

#include "tests/support/form_fixture.h"
#include "ui/radio_group.h"

namespace test {
namespace {

class RevealTest : public FormTest {
 protected:
  RevealTest() : window(makeForm()) {}
  // A selection cuts the picture and starts the reveal.
  void select(int item) {
    window.RGobj->setItemIndex(item);
    ASSERT_EQ(window.lines->height(), 6);
    ASSERT_TRUE(window.TimerLines->isActive());
  }
  // Ticks until the timer stops itself; the heights each tick left.
  std::vector<int> revealToTheEnd() {
    std::vector<int> heights;
    while (window.TimerLines->isActive() && heights.size() < 100) {
      window.TimerLinesTimer();
      heights.push_back(window.lines->height());
    }
    return heights;
  }
  static std::vector<int> heightsFrom(int first) {
    std::vector<int> heights;
    for (int h = first; h <= 146; h += 5) heights.push_back(h);
    heights.push_back(146);  // the tick that finds it whole and stops
    return heights;
  }
  TForm1& window;
};

TEST_F(RevealTest, TheMeshGrowsFromSixToItsFullHeightAndStopsItsTimer) {
  EXPECT_EQ(window.lines->height(), 146);  // whole before any selection
  select(7);
  EXPECT_EQ(revealToTheEnd(), heightsFrom(11));
  EXPECT_EQ(window.lines->geometry(), QRect(6, 33, 115, 146));
}

TEST_F(RevealTest, ANewSelectionDuringTheRevealStartsItAgainFromSix) {
  select(7);
  for (int tick = 0; tick < 10; ++tick) window.TimerLinesTimer();
  ASSERT_EQ(window.lines->height(), 56);
  select(3);
  EXPECT_EQ(revealToTheEnd(), heightsFrom(11));
  // After the end a selection starts a whole reveal once more.
  select(12);
  EXPECT_EQ(revealToTheEnd(), heightsFrom(11));
}

}  // namespace
}  // namespace test
