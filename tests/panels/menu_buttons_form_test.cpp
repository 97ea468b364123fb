// SPDX-License-Identifier: GPL-2.0-or-later
// The menu's buttons: the panels they show and hide and the captions that
// name the panels' states, in the orders where one toggle meets another.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QPushButton>
#include <string>

#include "tests/support/form_fixture.h"
#include "ui/panel.h"
#include "ui/radio_group.h"
#include "ui/track_bar.h"

namespace test {
namespace {

// The panels the user sees (when the window is shown), by short names.
std::string shownPanels(TForm1& w) {
  // The order here is the order of the names in the result, and the expected strings below rely on
  // it: "menu help selector info", not "help menu".
  const std::pair<const QWidget*, const char*> panels[] = {
      {w.Panelmenu, "menu"}, {w.Panelhelp, "help"}, {w.Panelpref, "prefs"},
      {w.RGobj, "selector"}, {w.GBobj, "info"},     {w.Panelfreeze, "bank"},
  };
  std::string shown;
  for (const auto& [panel, name] : panels) {
    // Relative to the window, so the answer is the same whether or not the window has been shown;
    // a panel inside a hidden parent counts as hidden.
    if (!panel->isVisibleTo(&w)) continue;
    // The space goes before each name but the first, so no panels shown gives an empty string, as
    // the steps that hide the menu expect.
    if (!shown.empty()) shown += ' ';
    shown += name;
  }
  return shown;
}

// The two captions of a toggle differ only in which word is in capitals, and that word is the
// current state.
constexpr const char* kHelpOff = "Help / Hint / Credits on / OFF";
constexpr const char* kHelpOn = "Help / Hint / Credits ON / off";
constexpr const char* kPrefsOff = "Preferences on / OFF";
constexpr const char* kPrefsOn = "Preferences ON / off";
constexpr const char* kFreezeOff = "Freeze All on / OFF";
constexpr const char* kFreezeOn = "Freeze All ON / off";

using Handler = void (TForm1::*)();
// The handlers are called directly as member functions, with no mouse event, so a step needs no
// visible window.
constexpr Handler kMenu = &TForm1::Button4Click;
constexpr Handler kHelp = &TForm1::Button2Click;
constexpr Handler kPrefs = &TForm1::Button5Click;
constexpr Handler kFreeze = &TForm1::FreezebuttonClick;

// A click and what it leaves: the panels shown, the three toggles' captions
// and Frozen.
struct Step {
  Handler click;
  const char* shown;
  const char* helpCaption;
  const char* prefsCaption;
  const char* freezeCaption;
  int frozen;
};
// The steps run in order on one window, so what a step expects depends on the clicks before it.
struct Scenario {
  const char* name;
  std::vector<Step> steps;
};

TEST_F(FormTest, TogglesShowTheirPanelsAndNameTheStateInTheirCaptions) {
  const Scenario scenarios[] = {
      {"the help panel goes with the menu and keeps its caption",
       {{kHelp, "menu help selector info", kHelpOn, kPrefsOff, kFreezeOff, 0},
        {kMenu, "", kHelpOn, kPrefsOff, kFreezeOff, 0},
        {kMenu, "menu selector info", kHelpOn, kPrefsOff, kFreezeOff, 0},
        // The button finds the panel hidden: it shows it, caption as it was.
        {kHelp, "menu help selector info", kHelpOn, kPrefsOff, kFreezeOff, 0},
        {kHelp, "menu selector info", kHelpOff, kPrefsOff, kFreezeOff, 0}}},
      {"the menu keeps the preferences as they were",
       {{kPrefs, "menu prefs", kHelpOff, kPrefsOn, kFreezeOff, 0},
        {kMenu, "", kHelpOff, kPrefsOn, kFreezeOff, 0},
        {kMenu, "menu prefs", kHelpOff, kPrefsOn, kFreezeOff, 0},
        {kPrefs, "menu selector info", kHelpOff, kPrefsOff, kFreezeOff, 0}}},
      {"the bank angle shows only with Freeze All and Preferences both on",
       {{kFreeze, "menu selector info", kHelpOff, kPrefsOff, kFreezeOn, 1},
        {kPrefs, "menu prefs bank", kHelpOff, kPrefsOn, kFreezeOn, 1},
        {kFreeze, "menu prefs", kHelpOff, kPrefsOn, kFreezeOff, 0},
        {kFreeze, "menu prefs bank", kHelpOff, kPrefsOn, kFreezeOn, 1},
        {kPrefs, "menu selector info", kHelpOff, kPrefsOff, kFreezeOn, 1}}},
      {"help and preferences are independent of each other",
       {{kPrefs, "menu prefs", kHelpOff, kPrefsOn, kFreezeOff, 0},
        {kHelp, "menu help prefs", kHelpOn, kPrefsOn, kFreezeOff, 0},
        {kPrefs, "menu help selector info", kHelpOn, kPrefsOff, kFreezeOff,
         0}}},
  };
  for (const Scenario& scenario : scenarios) {
    SCOPED_TRACE(scenario.name);
    // A new window for each scenario, so its first step starts with the toggles off whatever the
    // scenario before left on.
    TForm1& window = makeForm();
    for (size_t i = 0; i < scenario.steps.size(); ++i) {
      SCOPED_TRACE(i);
      const Step& step = scenario.steps[i];
      (window.*step.click)();
      EXPECT_EQ(shownPanels(window), step.shown);
      EXPECT_EQ(window.Button2->text(), step.helpCaption);
      EXPECT_EQ(window.Button5->text(), step.prefsCaption);
      EXPECT_EQ(window.Freezebutton->text(), step.freezeCaption);
      EXPECT_EQ(window.panels.Frozen, step.frozen);
    }
    // Looked at once after the last step, which covers the clicks of the whole scenario.
    EXPECT_TRUE(engine.log().empty());  // no toggle touches the engine
  }
}

TEST_F(FormTest, EveryPressOfFreezeAllPutsTheBankAngleBackToZero) {
  TForm1& window = makeForm();
  // The presses alternate between freezing and releasing, so the return to zero is checked both
  // ways: 90 and 0 when Freeze All goes on, -180 and 45 when it goes off. The count of values must
  // stay even for the final check of Frozen.
  for (int bank : {90, -180, 0, 45}) {
    SCOPED_TRACE(bank);
    window.Bankbar->setPosition(bank);
    window.FreezebuttonClick();
    EXPECT_EQ(window.Bankbar->position(), 0);
  }
  EXPECT_EQ(window.panels.Frozen, 0);  // four presses: on, off, on, off
}

TEST_F(FormTest, QuitClosesTheWindowTheOrdinaryWay) {
  // A plain quit, with request 0, must launch nothing; a request of 10 must launch the program
  // once.
  for (double request : {0.0, 10.0}) {
    SCOPED_TRACE(request);
    // The launcher outlives the window of a single round, so its record is emptied for the count
    // below to belong to this round.
    launcher->launches.clear();
    TForm1& window = makeForm();
    // The window must be visible first, or the check after the click would pass without anything
    // having been closed.
    window.show();
    window.RestartRequest = request;
    window.Button1Click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(launcher->launches.size(), request == 10 ? 1u : 0u);
  }
}

}  // namespace
}  // namespace test
