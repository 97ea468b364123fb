// SPDX-License-Identifier: GPL-2.0-or-later
#include "model/sliders.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <initializer_list>

#include "engine/state3d.h"
#include "model/body_motion.h"

// Applies slider positions to the model or the engine and builds their captions. The apply
// functions store or pass on the position first, then get their text through captionOf, which
// wraps sliderCaption in an owned string. sliderCaption itself allocates nothing, and its view is
// valid only as long as the caller's buffer.
std::string_view sliderCaption(CaptionBuffer& buffer, std::string_view quantity,
                               int32_t number) {
  using namespace std::string_view_literals;
  // Room for the head, the tail, any 32-bit number and this much quantity.
  constexpr size_t kLongestQuantity = 38;
  // Head 6, quantity 38, " (" 2, number up to 11 with its sign and tail 7 fill the 64 characters
  // exactly; there is no terminating null.
  char* out = buffer.data();
  for (std::string_view part :
       {"MIN---"sv, quantity.substr(0, kLongestQuantity), " ("sv}) {
    out = std::copy(part.begin(), part.end(), out);
  }
  out = std::to_chars(out, buffer.data() + buffer.size(), number).ptr;
  constexpr std::string_view kTail = ")---MAX";
  out = std::copy(kTail.begin(), kTail.end(), out);
  return {buffer.data(), size_t(out - buffer.data())};
}

namespace {

std::string captionOf(std::string_view quantity, int number) {
  CaptionBuffer buffer;
  // Copied because the view points into the local buffer.
  return std::string(sliderCaption(buffer, quantity, number));
}

}  // namespace

std::string applyTrackSpeed(ModelState& model, int position) {
  model.OrbitSpeedBase = orbitSpeedBaseOf(position);
  setSpeeds(model, SpeedTable::Control);
  // position / 10 is exact for a half, so the default rounding mode sends it
  // to the even neighbour.
  const int shown = static_cast<int>(std::nearbyint(position / 10.0));
  // Position 25 gives 2.5 and shows 2; 35 gives 3.5 and shows 4.
  return captionOf("Orbit Speed / Distance", shown);
}

ModelScaleResult applyModelScale(ModelState& model, int position) {
  // The orbit radii follow at the next stepOrbits, which recomputes them.
  model.OrbitScale = position;
  return {captionOf("Model Scale", position), position < 20};
}

std::string applyZoomScale(int32_t camera, int position) {
  STATE_camera_set_zoom(camera, position);
  return captionOf("Zoom Scale", position);
}

std::string applyRotateSpeed(ModelState& model, int position) {
  model.SpinSpeed = spinSpeedOf(position);
  applySpins(model.SpinSpeed);
  return captionOf("Rotation Speed", position);
}
