// SPDX-License-Identifier: GPL-2.0-or-later
// The camera's flight: on every pass of the frame tick a fresh two-point
// track from where the camera stands to a point short of the selected body,
// a speed that grows with the distance, and the ALL tour's advance.
#pragma once

#include <array>
#include <cstdint>

#include "view/view_state.h"

namespace view {

// A point or a vector in world units; index 2 is the height.
using Point3 = std::array<double, 3>;

// What the flight reads from the window's controls and flags.
struct CameraTrackInputs {
  int32_t Frozen = 0;      // Freeze All: 1 plans no stride, keeps off the track
  double OrbitPlaneZ = 0;  // height of the orbital plane
  int32_t AngledistPosition = 0;  // the Height of View slider, -10000..10000
};

// Hands the camera a new track towards `target` (read, then overwritten with
// the approach point). `trackOffset` is the window's TrackOffset.
void UpdateCameraTrack(ViewState& view, Point3& trackOffset, int32_t camera,
                       Point3& target, const CameraTrackInputs& inputs);

// Turns `target` into the approach point seen from `cameraLocation`, sets the
// camera speed and advances the tour. Called by UpdateCameraTrack only.
void PlanApproach(ViewState& view, int32_t camera, const Point3& cameraLocation,
                  Point3& target, const CameraTrackInputs& inputs);

}  // namespace view
