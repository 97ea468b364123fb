// The 3D-card option and the atmosphere option it forces off.
#include <gtest/gtest.h>

#include <QRadioButton>
#include <QTest>

#include "tests/support/form_fixture.h"
#include "ui/panel.h"
#include "ui/radio_group.h"

namespace test {
namespace {

// Changes the 3D-card choice and checks the calls the engine records and the item RGAtmos ends on.
// In both groups item 0 is On and item 1 Off. The choice is changed by index, by a direct call of
// the handler and by the mouse; a new index runs the handler, the index already chosen does not.
TEST_F(FormTest, TheCardOptionSwitchesTheCardAndOffForcesTheAtmosphereOff) {
  TForm1& window = makeForm();
  window.RGAtmos->setItemIndex(0);
  struct Step {
    int index;
    std::vector<std::string> log;
    int atmosphere;
  };
  const Step steps[] = {
      {0, {"STATE_3D_card_use(1)"}, 0},
      {0, {}, 0},  // the chosen item again: nothing
      {1, {"STATE_3D_card_use(0)"}, 1},
      {0, {"STATE_3D_card_use(1)"}, 1},  // on again leaves the atmosphere off
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.index);
    engine.clearLog();
    window.RG3D->setItemIndex(step.index);
    EXPECT_TRUE(logMatches(engine.log(), step.log));
    EXPECT_EQ(window.RGAtmos->itemIndex(), step.atmosphere);
  }
}

TEST_F(FormTest, OffForcesTheAtmosphereOffEvenWhileItIsDisabled) {
  TForm1& window = makeForm();
  window.RGAtmos->setItemIndex(0);
  ASSERT_FALSE(window.RGAtmos->isEnabled());
  window.RG3D->setItemIndex(0);
  engine.clearLog();
  // Item 0 is already chosen, so setting it again would run nothing; the direct call switches the
  // card on once more.
  window.RG3DClick();  // called directly, as the settings do
  window.RG3D->setItemIndex(1);
  EXPECT_TRUE(logMatches(engine.log(),
                         {"STATE_3D_card_use(1)", "STATE_3D_card_use(0)"}));
  EXPECT_EQ(window.RGAtmos->itemIndex(), 1);
}

TEST_F(FormTest, AUserClickOnTheCardOptionRunsItsHandler) {
  TForm1& window = makeForm();
  // The preferences start hidden, and a click needs a visible button.
  window.Panelpref->show();
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QTest::mouseClick(window.RG3D->button(0), Qt::LeftButton);
  // The button is already checked, so this click must add no second call.
  QTest::mouseClick(window.RG3D->button(0), Qt::LeftButton);
  EXPECT_TRUE(logMatches(engine.log(), {"STATE_3D_card_use(1)"}));
}

}  // namespace
}  // namespace test
