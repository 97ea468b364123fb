// SPDX-License-Identifier: GPL-2.0-or-later
// The four preference sliders of the model: orbit speed, model scale, zoom
// and rotation speed. Each takes its bar's position, updates the model or
// the engine and gives back the caption for the bar's label.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/model_state.h"

// "MIN---<quantity> (<number>)---MAX", written into `buffer`, so that the
// frame tick writes its two captions without allocating.
using CaptionBuffer = std::array<char, 64>;
std::string_view sliderCaption(CaptionBuffer& buffer, std::string_view quantity,
                               int32_t number);

// OrbitSpeedBase and every body's Speed from the speed control's table.
// The caption shows the position / 10, a half going to the even number.
std::string applyTrackSpeed(ModelState& model, int position);

struct ModelScaleResult {
  std::string caption;
  // Below scale 20 the window runs its Sun option's handler, which hides
  // the big Sun object unless that option is on.
  bool runSunOption;
};
ModelScaleResult applyModelScale(ModelState& model, int position);

// Sets the camera's zoom to the position.
std::string applyZoomScale(int32_t camera, int position);

// SpinSpeed and the spin of every spinning object.
std::string applyRotateSpeed(ModelState& model, int position);
