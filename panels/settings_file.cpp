// Loading, saving and resetting the settings lines, and the change of the
// world that saves them and restarts the program.
#include "panels/settings_file.h"

#include <string>

#include "app/form.h"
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

// "Reset All Preferences" gives lines 0 to 10 the fallback values, but sets
// only these lines' controls: the Sun and True Worlds keep their state, as
// does the rotation speed, whose line the reset leaves out.
constexpr int kResetLineCount = kWorldLine + 1;
constexpr SettingsLine kResetAppliedLines[] = {
    kObjectLine,     kCardLine,           kResolutionLine,
    kAtmosphereLine, kObjectsVisibleLine, kHeightLine,
    kOrbitSpeedLine, kModelScaleLine,     kZoomLine};
// The reset lines hold nothing for Light and Shadow. It gets "On (Fast
// Comp.)", the choice a first start (no settings file, the small world)
// gives it: with the small world running the option is locked, and a reset
// to Off would leave the phases hidden until the next start.
constexpr int kResetLightChoice = 0;

}  // namespace

int32_t settingOf(const TForm1& window, int line) {
  const LineControl& control = kLineControls.at(line);
  if (control.group) return (window.*control.group)->itemIndex();
  return (window.*control.bar)->position();
}

void applySetting(TForm1& window, int line, int32_t value) {
  const LineControl& control = kLineControls.at(line);
  if (control.group) {
    (window.*control.group)->setItemIndex(value);
  } else {
    (window.*control.bar)->setPosition(value);
  }
}

void TForm1::LoadSettings() {
  if (IniMemo.loadFromFile(kSettingsFile) ==
      ui::SettingsLines::LoadResult::Loaded) {
    return;
  }
  for (const char* line : kFallbackLines) IniMemo.append(line);
}

// The lines take the controls' values; the file is replaced only once it is
// written whole, so a failed save leaves the old file as it was.
void TForm1::ButtonSaveClick() {
  IniMemo.clear();
  for (int line = 0; line < kSettingsLineCount; ++line) {
    IniMemo.append(std::to_string(settingOf(*this, line)));
  }
  showPlainBox(IniMemo.saveToFile(kSettingsFile) ? "Changes saved"
                                                 : "Error writing file");
}

// Changes the controls and the lines, never the file.
void TForm1::Button8Click() {
  if (!askYesNo("Reset all preferences?")) return;
  IniMemo.clear();
  for (int line = 0; line < kResetLineCount; ++line) {
    IniMemo.append(kFallbackLines[line]);
  }
  for (int line : kResetAppliedLines) {
    applySetting(*this, line, ui::toInteger(IniMemo.line(line)).value());
  }
  RGLight->setItemIndex(kResetLightChoice);
  RGobjClick();
  RG3DClick();
  RGGFXClick();
  RGAtmosClick();
  RGLightClick();
  RGObjectsVisibleClick();
  TrackSpeedChange();
  ModelScaleChange();
  ZoomScaleChange();
}

// The running world stays until the restart; the settings applied at start
// change the choice before the engine is ready, and ask nothing.
void TForm1::RGWorldClick() {
  if (!EngineReady) return;
  if (!askYesNo("Save and restart Heliovex now?")) return;
  RestartRequest = 10;
  ButtonSaveClick();
  close();
}
