// SPDX-License-Identifier: GPL-2.0-or-later
// The window's camera track: the flight towards the selected body on the
// window's camera, Height of View slider and Freeze All.
#include "app/form.h"
#include "ui/track_bar.h"
#include "view/camera_track.h"

namespace {

view::CameraTrackInputs cameraTrackInputs(const TForm1& form) {
  return {.Frozen = form.panels.Frozen,
          .OrbitPlaneZ = form.model.OrbitPlaneZ,
          .AngledistPosition = form.Angledist->position()};
}

}  // namespace

void TForm1::UpdateCameraTrack(int32_t camera, std::array<double, 3>& target) {
  view::UpdateCameraTrack(view, TrackOffset, camera, target,
                          cameraTrackInputs(*this));
}
