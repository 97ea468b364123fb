// SPDX-License-Identifier: GPL-2.0-or-later
// The window's model reset: the second half of starting the 3D view. It puts
// the model and the view into their start state, places the camera, turns
// and spins every object, applies the saved preferences to the controls and
// last starts the frame timer and declares the engine ready.
#include <QPushButton>
#include <QTimer>

#include "app/form.h"
#include "model/model_reset.h"
#include "ui/radio_group.h"
#include "ui/track_bar.h"

namespace {

// The selection and the camera's flight start afresh.
void resetSelection(TForm1& form) {
  form.view.SelectedBody = 1;
  form.view.TrackHandle = 0;
  form.TrackOffset = {0, 0, 0};
  form.view.DwellTime = 0;
  form.view.AllSelected = true;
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

  ApplySavedSettings();

  RGSun->setEnabled(true);
  RGGFX->setEnabled(true);
  Timer2->start();
  EngineReady = true;
  Button4->setEnabled(true);
}
