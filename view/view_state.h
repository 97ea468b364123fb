// SPDX-License-Identifier: GPL-2.0-or-later
// What the view follows: the selection, the tour and the camera's flight.
#pragma once

#include <array>
#include <cstdint>

struct ViewState {
  int32_t SelectedBody = 0;  // body index the camera follows
  bool AllSelected = false;  // the ALL tour is on
  int32_t DwellTime = 0;     // grows by 10 on every pass of the frame tick
  int32_t TourTicks = 0;
  int32_t TrackHandle = 0;  // the camera's latest track
  std::array<double, 3> CameraSpeed{};
};
