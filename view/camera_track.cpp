// SPDX-License-Identifier: GPL-2.0-or-later
// The camera's flight towards the selected body and the ALL tour.
#include "view/camera_track.h"

#include <cmath>

#include "engine/state3d.h"
#include "model/catalogue.h"  // the body indices
#include "view/nearest.h"

namespace view {
namespace {

// Beyond this distance the approach point stays a fixed stride ahead.
constexpr double kStrideLimit = 1000000;
// The tour moves on only in the update where TourTicks has passed this.
constexpr int32_t kTourTicksPerStep = 100;
constexpr int32_t kDwellTimeCap = 4000;
// The bodies the tour visits, in index order: Mercury to Triton.
constexpr int32_t kFirstTourBody = kMercury;
constexpr int32_t kLastTourBody = kTriton;
// The Sun is viewed from this far above the orbital plane.
constexpr double kSunViewingHeight = 50000;

void advanceTour(ViewState& view, double stride) {
  // DwellTime is widened so that a long-empty engine cannot overflow it here.
  if (double(view.DwellTime) + 1000 > stride && view.AllSelected &&
      view.TourTicks > kTourTicksPerStep) {
    view.DwellTime = 0;
    view.SelectedBody += 1;
    if (view.SelectedBody > kLastTourBody) view.SelectedBody = kFirstTourBody;
  }
}

void setCameraSpeed(ViewState& view, int32_t camera, double stride) {
  const double n = nearest(stride);
  view.CameraSpeed = {n * 0.2, n * 0.25, n / 3};
  STATE_camera_set_speed(camera, view.CameraSpeed.data());
}

}  // namespace

void PlanApproach(ViewState& view, int32_t camera, const Point3& cameraLocation,
                  Point3& target, const CameraTrackInputs& inputs) {
  const double limit = inputs.Frozen == 0 ? kStrideLimit : 0;
  // A zero difference counts as 1, so the distance is never 0.
  Point3 d;
  for (int i = 0; i < 3; ++i) {
    d[i] = target[i] - cameraLocation[i];
    if (d[i] == 0) d[i] = 1;
  }
  const double distance = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  const double stride = distance > limit ? limit : distance / 4;

  advanceTour(view, stride);
  setCameraSpeed(view, camera, stride);

  for (double& component : target) component = nearest(component);
  double wholeDistance = nearest(distance);
  if (wholeDistance < 2) wholeDistance = 2;
  for (int i = 0; i < 3; ++i) target[i] -= d[i] / wholeDistance * stride;

  // The tour may just have moved on: the height belongs to the new body.
  target[2] = inputs.OrbitPlaneZ + inputs.AngledistPosition;
  if (view.SelectedBody == kSun) {
    target[2] =
        inputs.OrbitPlaneZ + kSunViewingHeight + inputs.AngledistPosition;
  }

  if (view.DwellTime > kDwellTimeCap) view.DwellTime = kDwellTimeCap;
  if (view.TourTicks > kTourTicksPerStep) view.TourTicks = 0;
  view.TourTicks += 1;
}

void UpdateCameraTrack(ViewState& view, Point3& trackOffset, int32_t camera,
                       Point3& target, const CameraTrackInputs& inputs) {
  std::array<double, 6> points{};  // camera location, then approach point
  view.TrackHandle = 0;
  trackOffset = {0, 0, 0};
  STATE_camera_set_track_offset(camera, trackOffset.data());

  Point3 cameraLocation;
  STATE_camera_get_location(camera, &cameraLocation[0], &cameraLocation[1],
                            &cameraLocation[2]);
  // The flight stays level: the height comes back in PlanApproach.
  target[2] = cameraLocation[2];
  PlanApproach(view, camera, cameraLocation, target, inputs);

  points = {cameraLocation[0], cameraLocation[1], cameraLocation[2],
            target[0],         target[1],         target[2]};
  STATE_track_delete_all();
  view.TrackHandle = STATE_track_create("New_track", 0, points.data(), 2);
  if (inputs.Frozen == 0) STATE_camera_set_track(camera, view.TrackHandle);
}

}  // namespace view
