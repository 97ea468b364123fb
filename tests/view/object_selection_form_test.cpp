// SPDX-License-Identifier: GPL-2.0-or-later
// The object selector's click in the window: the selection it makes, the
// Sun option, and the reveal of the line picture it restarts.
#include <gtest/gtest.h>

#include <QLabel>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "model/catalogue.h"
#include "tests/support/window_fixture.h"
#include "ui/radio_group.h"

namespace test {
namespace {

TEST_F(WindowTest, AChosenItemSelectsItsBodyAndRestartsTheReveal) {
  struct Case {
    int item;
    int32_t before;  // the selection the click finds
    int32_t selectedBody;
    bool allSelected;
    int rgsun;  // the Sun option, Off before the click
  };
  const Case cases[] = {
      {0, kSun, kMercury, true, 1},    // ALL from the Sun starts at Mercury
      {0, kSaturn, kSaturn, true, 1},  // and otherwise goes on from there
      {1, kJupiter, kSun, false, 0},   // SUN (facts) puts the Sun option On
      {6, kSun, kMars, false, 1},      // moons follow their planets' items
      {8, kSun, kIo, false, 1},
      {12, kSun, kSaturn, false, 1},
      {20, kSun, kCharon, false, 1},
      {-1, kTitan, kTitan, true, 1},  // no item: only the reveal
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("item " + std::to_string(c.item));
    TForm1& window = makeForm();
    window.RGobj->setItemIndex(c.item);
    window.RGSun->setItemIndex(1);
    window.view.SelectedBody = c.before;
    window.view.AllSelected = true;
    window.TimerLines->stop();
    window.lines->resize(115, 146);

    window.RGobjClick();  // as the applied settings call it
    EXPECT_EQ(window.view.SelectedBody, c.selectedBody);
    EXPECT_EQ(window.view.AllSelected, c.allSelected);
    EXPECT_EQ(window.RGSun->itemIndex(), c.rgsun);
    EXPECT_TRUE(window.TimerLines->isActive());
    EXPECT_EQ(window.lines->size(), QSize(115, 6));
  }
}

TEST_F(WindowTest, AUserClickOnAnItemRunsTheSelectorsClick) {
  TForm1& window = makeForm();
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QTest::mouseClick(window.RGobj->button(7), Qt::LeftButton);  // JUPITER
  EXPECT_EQ(window.view.SelectedBody, kJupiter);
  EXPECT_FALSE(window.view.AllSelected);
  EXPECT_EQ(window.lines->height(), 6);
}

}  // namespace
}  // namespace test
