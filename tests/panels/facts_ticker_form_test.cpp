// SPDX-License-Identifier: GPL-2.0-or-later
// The window's facts ticker: the facts in order, the wrap, and the box the
// menu uncovers.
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

}  // namespace
}  // namespace test
