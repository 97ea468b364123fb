// SPDX-License-Identifier: GPL-2.0-or-later
// The window's display options: what each choice asks of the engine or sets
// for the frame tick, that choosing the item already selected does nothing,
// and the atmosphere option that the 3D-card option forces off.
#include <gtest/gtest.h>

#include <QRadioButton>
#include <QTest>

#include "tests/support/form_fixture.h"
#include "ui/panel.h"
#include "ui/radio_group.h"

namespace test {
namespace {

constexpr int32_t kSunObject = 42;

struct Choice {
  ui::RadioGroup* TForm1::*group;
  int index;
  std::vector<std::string> log;
  int lightsOn;
};

TEST_F(FormTest, EachChoiceMakesItsEngineCallsOnceAndTheSameChoiceNone) {
  TForm1& window = makeForm();
  window.model.PlanetObjects[10] = kSunObject;
  const Choice choices[] = {
      // Resolution: the picture quality is the pixel count, always 32 bits.
      {&TForm1::RGGFX,
       1,
       {"STATE_engine_set_picture_quality(786432)",
        "STATE_engine_set_resolution(1024,768,32)"},
       0},
      {&TForm1::RGGFX, 1, {}, 0},
      {&TForm1::RGGFX,
       0,
       {"STATE_engine_set_picture_quality(480000)",
        "STATE_engine_set_resolution(800,600,32)"},
       0},
      // The Sun: only Off acts; nothing ever enables the object again.
      {&TForm1::RGSun, 0, {}, 0},
      {&TForm1::RGSun, 1, {"STATE_object_disable(42)"}, 0},
      {&TForm1::RGSun, 1, {}, 0},
      // Light and Shadow: a flag for the presentation, no engine call.
      {&TForm1::RGLight, 0, {}, 1},
      {&TForm1::RGLight, 0, {}, 1},
      {&TForm1::RGLight, 1, {}, 0},
      // Atmosphere and All Objects Visible are read on every tick.
      {&TForm1::RGAtmos, 0, {}, 0},
      {&TForm1::RGAtmos, 1, {}, 0},
      {&TForm1::RGObjectsVisible, 0, {}, 0},
      {&TForm1::RGObjectsVisible, 1, {}, 0},
  };
  for (const Choice& choice : choices) {
    ui::RadioGroup* group = window.*choice.group;
    SCOPED_TRACE(group->objectName().toStdString() + " " +
                 std::to_string(choice.index));
    engine.clearLog();
    group->setItemIndex(choice.index);  // also while the group is disabled
    EXPECT_TRUE(logMatches(engine.log(), choice.log));
    EXPECT_EQ(window.panels.LightsOn, choice.lightsOn);
  }
}

TEST_F(FormTest, CalledDirectlyTheOptionsActOnTheirCurrentChoice) {
  TForm1& window = makeForm();
  window.model.PlanetObjects[10] = kSunObject;
  window.RGSun->setItemIndex(0);
  window.RGLight->setItemIndex(0);
  engine.clearLog();
  window.RGGFXClick();
  window.RGSunClick();  // "On" has no effect
  window.RGLightClick();
  window.RGObjectsVisibleClick();
  EXPECT_TRUE(
      logMatches(engine.log(), {"STATE_engine_set_picture_quality(480000)",
                                "STATE_engine_set_resolution(800,600,32)"}));
  EXPECT_EQ(window.panels.LightsOn, 1);
}

TEST_F(FormTest, AUserClickOnTheResolutionCallsTheEngineOnlyForANewChoice) {
  TForm1& window = makeForm();
  window.Panelpref->show();
  window.RGGFX->setEnabled(true);  // as the model reset leaves it
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QTest::mouseClick(window.RGGFX->button(0), Qt::LeftButton);  // selected
  QTest::mouseClick(window.RGGFX->button(1), Qt::LeftButton);
  QTest::mouseClick(window.RGGFX->button(1), Qt::LeftButton);
  EXPECT_TRUE(
      logMatches(engine.log(), {"STATE_engine_set_picture_quality(786432)",
                                "STATE_engine_set_resolution(1024,768,32)"}));
}

// --- the 3D-card option and the atmosphere option it forces off ---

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
  window.RG3DClick();  // called directly, as the settings do
  window.RG3D->setItemIndex(1);
  EXPECT_TRUE(logMatches(engine.log(),
                         {"STATE_3D_card_use(1)", "STATE_3D_card_use(0)"}));
  EXPECT_EQ(window.RGAtmos->itemIndex(), 1);
}

TEST_F(FormTest, AUserClickOnTheCardOptionRunsItsHandler) {
  TForm1& window = makeForm();
  window.Panelpref->show();
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QTest::mouseClick(window.RG3D->button(0), Qt::LeftButton);
  QTest::mouseClick(window.RG3D->button(0), Qt::LeftButton);
  EXPECT_TRUE(logMatches(engine.log(), {"STATE_3D_card_use(1)"}));
}

}  // namespace
}  // namespace test
