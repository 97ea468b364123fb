// The window's model reset: the second half of starting the 3D view. It puts
// the model and the view into their start state, places the camera, turns
// and spins every object, applies the saved preferences to the controls and
// last starts the frame timer and declares the engine ready.
#include <QPushButton>
#include <QTimer>
#include <optional>

#include "app/form.h"
#include "model/model_reset.h"
#include "panels/settings_file.h"
#include "ui/radio_group.h"
#include "ui/track_bar.h"

namespace {

// What the applied settings run once every control has its value. The
// speed control comes late, so the moons end on its speed table.
using Handler = void (TForm1::*)();
constexpr Handler kSettingHandlers[] = {
    &TForm1::RGobjClick,       &TForm1::RG3DClick,
    &TForm1::RGGFXClick,       &TForm1::RGAtmosClick,
    &TForm1::RGLightClick,     &TForm1::RGObjectsVisibleClick,
    &TForm1::TrackSpeedChange, &TForm1::ModelScaleChange,
    &TForm1::ZoomScaleChange,  &TForm1::RotateSpeedChange,
};

// The selection and the camera's flight start afresh.
void resetSelection(TForm1& form) {
  form.view.SelectedBody = 1;
  form.view.TrackHandle = 0;
  form.TrackOffset = {0, 0, 0};
  form.view.DwellTime = 0;
  form.view.AllSelected = true;
}

// Loads the settings file again and gives each line to its control, then
// runs the handlers. False where a line stops it: the file cannot be read,
// a line is missing or is no integer. A handler's failure is thrown on.
bool applySettingsLines(TForm1& form) {
  if (form.IniMemo.loadFromFile(kSettingsFile) !=
      ui::SettingsLines::LoadResult::Loaded) {
    return false;
  }
  for (int line = 0; line < kSettingsLineCount; ++line) {
    const std::optional<int32_t> value = ui::toInteger(form.IniMemo.line(line));
    if (!value) return false;
    applySetting(form, line, *value);
  }
  for (Handler handler : kSettingHandlers) (form.*handler)();
  return true;
}

// A failure anywhere stops the settings where they are, silently:
// the controls already set keep their values and the fallback lines follow
// whatever the load left.
void applySavedPreferences(TForm1& form) {
  bool applied = false;
  // Under the window's guard, the handlers that setting a control runs let
  // their failures reach this block instead of reporting them themselves.
  form.runGuarded([&] {
    try {
      applied = applySettingsLines(form);
    } catch (...) {
      applied = false;
    }
  });
  if (applied) return;
  for (const char* line : kFallbackLines) form.IniMemo.append(line);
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

void TForm1::ResetModel() {
  Timerfact->start();
  RestartRequest = 0;
  view.TourTicks = 0;
  Angledist->setPosition(0);
  TrackSpeed->setPosition(1000);
  resetSelection(*this);
  // The form starts on "ALL", so this runs RGobjClick, which selects the Sun.
  RGobj->setItemIndex(view.SelectedBody);

  setWindowTitle("1");
  view.CameraSpeed = {2000, 2000, 2000};
  resetModelState(
      model, {TrackSpeed->position(), RotateSpeed->position(), CameraHandle},
      random());

  applySavedPreferences(*this);
  applyWorldOptions(*this);

  RGSun->setEnabled(true);
  RGGFX->setEnabled(true);
  Timer2->start();
  EngineReady = true;
  Button4->setEnabled(true);
}
