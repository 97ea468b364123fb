// SPDX-License-Identifier: GPL-2.0-or-later
// The window's handlers of the four model sliders: each reads its bar, hands
// the position to the model or the engine and writes the bar's caption.
#include <QLabel>

#include "app/form.h"
#include "model/sliders.h"
#include "ui/track_bar.h"

void TForm1::TrackSpeedChange() {
  const std::string caption = applyTrackSpeed(model, TrackSpeed->position());
  setAutoSizedText(LabelSpeed, QString::fromStdString(caption));
}

void TForm1::ModelScaleChange() {
  const ModelScaleResult result =
      applyModelScale(model, ModelScale->position());
  setAutoSizedText(ModelLabel, QString::fromStdString(result.caption));
  if (result.runSunOption) RGSunClick();
}

void TForm1::ZoomScaleChange() {
  const std::string caption =
      applyZoomScale(CameraHandle, ZoomScale->position());
  setAutoSizedText(ZoomLabel, QString::fromStdString(caption));
}

void TForm1::RotateSpeedChange() {
  const std::string caption = applyRotateSpeed(model, RotateSpeed->position());
  setAutoSizedText(RotateLabel, QString::fromStdString(caption));
}
