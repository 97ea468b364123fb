#include "model/sliders.h"

#include <cmath>

#include "engine/state3d.h"
#include "model/body_motion.h"

std::string sliderCaption(std::string_view quantity, int number) {
  return "MIN---" + std::string(quantity) + " (" + std::to_string(number) +
         ")---MAX";
}

std::string applyTrackSpeed(ModelState& model, int position) {
  model.OrbitSpeedBase = orbitSpeedBaseOf(position);
  setSpeeds(model, SpeedTable::Control);
  // position / 10 is exact for a half, so the default rounding mode sends it
  // to the even neighbour.
  const int shown = static_cast<int>(std::nearbyint(position / 10.0));
  return sliderCaption("Orbit Speed / Distance", shown);
}

ModelScaleResult applyModelScale(ModelState& model, int position) {
  model.OrbitScale = position;
  return {sliderCaption("Model Scale", position), position < 20};
}

std::string applyZoomScale(int32_t camera, int position) {
  STATE_camera_set_zoom(camera, position);
  return sliderCaption("Zoom Scale", position);
}

std::string applyRotateSpeed(ModelState& model, int position) {
  model.SpinSpeed = spinSpeedOf(position);
  applySpins(model.SpinSpeed);
  return sliderCaption("Rotation Speed", position);
}
