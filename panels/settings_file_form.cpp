// SPDX-License-Identifier: GPL-2.0-or-later
// The window's settings: the lines loaded at creation and given to the
// controls by the model reset, saved and reset by the preference buttons,
// and the change of the world that saves them and restarts the program.
#include <span>
#include <vector>

#include "app/form.h"
#include "panels/settings_file.h"
#include "ui/radio_group.h"
#include "ui/track_bar.h"

namespace {

// The control a settings line copies: exactly one of the two is set.
struct LineControl {
  ui::RadioGroup* TForm1::*group = nullptr;
  ui::TrackBar* TForm1::*bar = nullptr;
};
constexpr std::array<LineControl, kSettingsLineCount> kLineControls = {{
    {&TForm1::RGobj},
    {&TForm1::RG3D},
    {&TForm1::RGGFX},
    {&TForm1::RGSun},
    {&TForm1::RGAtmos},
    {&TForm1::RGObjectsVisible},
    {nullptr, &TForm1::Angledist},
    {nullptr, &TForm1::TrackSpeed},
    {nullptr, &TForm1::ModelScale},
    {nullptr, &TForm1::ZoomScale},
    {&TForm1::RGWorld},
    {nullptr, &TForm1::RotateSpeed},
    {&TForm1::RGLight},
}};

// What applied settings run once every control has its value. The speed
// control comes late, so the moons end on its speed table. A reset of the
// preferences leaves the rotation speed, so it runs all but the last.
using Handler = void (TForm1::*)();
constexpr Handler kSettingHandlers[] = {
    &TForm1::RGobjClick,       &TForm1::RG3DClick,
    &TForm1::RGGFXClick,       &TForm1::RGAtmosClick,
    &TForm1::RGLightClick,     &TForm1::RGObjectsVisibleClick,
    &TForm1::TrackSpeedChange, &TForm1::ModelScaleChange,
    &TForm1::ZoomScaleChange,  &TForm1::RotateSpeedChange,
};
constexpr size_t kResetHandlerCount = std::size(kSettingHandlers) - 1;

void runSettingHandlers(TForm1& form, size_t count) {
  for (Handler handler : std::span(kSettingHandlers).first(count)) {
    (form.*handler)();
  }
}

// Loads the settings file again and gives each line to its control, then
// runs the handlers. False where a line stops it: the file cannot be read,
// a line is missing or is no integer. A handler's failure is thrown on.
bool applySettingsLines(TForm1& form) {
  if (form.IniMemo.loadFromFile(kSettingsFile) !=
      ui::SettingsLines::LoadResult::Loaded) {
    return false;
  }
  const std::vector<int32_t> values = leadingValues(form.IniMemo);
  for (int line = 0; line < int(values.size()); ++line) {
    form.applySetting(line, values[line]);
  }
  if (values.size() != kSettingsLineCount) return false;
  runSettingHandlers(form, std::size(kSettingHandlers));
  return true;
}

// The atmosphere and the light choices are for the detailed world
// only; with the small one they stay disabled, set to Off and On.
void applyWorldOptions(TForm1& form) {
  const auto detailedWorld = [&form] {
    return detailedWorldChosen(form.IniMemo);
  };
  if (detailedWorld()) {
    form.RGAtmos->setEnabled(true);
  } else {
    form.RGAtmos->setItemIndex(1);
    form.RGAtmosClick();
  }
  if (detailedWorld()) {
    form.RGLight->setEnabled(true);
  } else {
    form.RGLight->setItemIndex(0);
    form.RGLightClick();
  }
}

}  // namespace

int32_t TForm1::settingOf(int line) const {
  const LineControl& control = kLineControls.at(line);
  if (control.group) return (this->*control.group)->itemIndex();
  return (this->*control.bar)->position();
}

void TForm1::applySetting(int line, int32_t value) {
  const LineControl& control = kLineControls.at(line);
  if (control.group) {
    (this->*control.group)->setItemIndex(value);
  } else {
    (this->*control.bar)->setPosition(value);
  }
}

void TForm1::LoadSettings() { loadSettings(IniMemo); }

// A failure anywhere stops the settings where they are, silently: the
// controls already set keep their values and the fallback lines follow
// whatever the load left. Then the world's own options.
void TForm1::ApplySavedSettings() {
  bool applied = false;
  // Under the window's guard, the handlers that setting a control runs let
  // their failures reach this block instead of reporting them themselves.
  runGuarded([&] {
    try {
      applied = applySettingsLines(*this);
    } catch (...) {
      applied = false;
    }
  });
  if (!applied) appendFallbackLines(IniMemo);
  applyWorldOptions(*this);
}

// The lines take the controls' values; the file is replaced only once it is
// written whole, so a failed save leaves the old file as it was.
void TForm1::ButtonSaveClick() { saveSettings(); }

bool TForm1::saveSettings() {
  std::array<int32_t, kSettingsLineCount> values;
  for (int line = 0; line < kSettingsLineCount; ++line) {
    values[line] = settingOf(line);
  }
  writeValues(IniMemo, values);
  const bool saved = IniMemo.saveToFile(kSettingsFile);
  showPlainBox(saved ? "Changes saved" : "Error writing file");
  return saved;
}

// Changes the controls and the lines, never the file.
void TForm1::Button8Click() {
  if (!askYesNo("Reset all preferences?")) return;
  writeResetLines(IniMemo);
  for (SettingsLine line : kResetAppliedLines) {
    applySetting(line, ui::toInteger(IniMemo.line(line)).value());
  }
  RGLight->setItemIndex(kResetLightChoice);
  runSettingHandlers(*this, kResetHandlerCount);
}

// The running world stays until the restart; the settings applied at start
// change the choice before the engine is ready, and ask nothing.
void TForm1::RGWorldClick() {
  if (!EngineReady) return;
  if (!askYesNo("Save and restart Heliovex now?")) return;
  RestartRequest = 10;
  // A save that failed keeps the program open on the running world, with
  // the choice unsaved, rather than restarting into the old settings.
  if (!saveSettings()) {
    RestartRequest = 0;
    return;
  }
  close();
}
