// The facts ticker's order and wrap, and the reveal of the mesh picture
// after a selection.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTimer>

#include "tests/support/form_fixture.h"
#include "ui/panel.h"
#include "ui/radio_group.h"

namespace test {
namespace {

TEST_F(FormTest, TheTickerShowsTheFactsInListOrderAndStartsAgainAfterTheLast) {
  TForm1& window = makeForm();
  ASSERT_EQ(window.Listfact.size(), 15);
  EXPECT_EQ(window.Labelfact->text(), "Some facts...");  // before any tick
  const QSize box = window.Labelfact->size();
  for (int tick = 0; tick < 31; ++tick) {
    SCOPED_TRACE(tick);
    window.TimerfactTimer();
    EXPECT_EQ(window.Labelfact->text(), window.Listfact.at(tick % 15));
    EXPECT_EQ(window.panels.FactIndex, tick % 15 + 1);
  }
  EXPECT_EQ(window.Labelfact->size(), box);  // a fixed box; long facts cut off
  EXPECT_TRUE(engine.log().empty());
}

TEST_F(FormTest, AnIndexPastTheListWrapsBeforeItIsRead) {
  TForm1& window = makeForm();
  for (int index : {15, 99}) {
    SCOPED_TRACE(index);
    window.panels.FactIndex = index;
    window.TimerfactTimer();
    EXPECT_EQ(window.Labelfact->text(), window.Listfact.at(0));
    EXPECT_EQ(window.panels.FactIndex, 1);
  }
}

TEST_F(FormTest, HidingTheMenuShowsTheFactOfTheLastTickUnchanged) {
  TForm1& window = makeForm();
  window.TimerfactTimer();
  window.TimerfactTimer();
  window.Button4Click();
  EXPECT_FALSE(window.Panelmenu->isVisibleTo(&window));
  EXPECT_EQ(window.Labelfact->text(), window.Listfact.at(1));
  EXPECT_EQ(window.panels.FactIndex, 2);
}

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
