// SPDX-License-Identifier: GPL-2.0-or-later
// The frame tick's passes.
#include "view/frame_tick.h"

#include "model/sliders.h"  // sliderCaption
#include "view/nearest.h"

namespace view {
namespace {

constexpr int kPassesPerTick = 3;
constexpr int32_t kDwellTimePerPass = 10;
constexpr int32_t kCardOnItem = 0;

enum class PassEnd { FrameDrawn, Repeat };

bool engineHoldsWorld() { return STATE_engine_is_engine_empty() == 0; }

void writeCaptions(FrameTickWindow& window) {
  CaptionBuffer buffer;
  window.setLabeldistCaption(
      sliderCaption(buffer, "Height of View", window.angledistPosition()));
  window.setLabelBankCaption(
      sliderCaption(buffer, "Bank Angle", window.bankbarPosition()));
}

// Aims, sets the chase mode, steps and renders; true when a frame was drawn.
bool drawFrame(FrameTickWindow& window, const FrameTickState& state,
               const Point3& target) {
  const int32_t camera = state.CameraHandle;
  if (engineHoldsWorld()) {
    // The camera looks at the body's centre, not at the approach point.
    STATE_camera_point_at(camera, target[0], target[1],
                          state.Model.OrbitPlaneZ);
  }
  if (state.Frozen == 1) {
    STATE_camera_set_chase_type(camera, engine::kChaseHold);
    STATE_camera_set_bank(camera, double(window.bankbarPosition()));
  } else {
    STATE_camera_set_chase_type(camera, engine::kChaseFollowTrack);
  }
  if (engineHoldsWorld()) {
    if (state.Frozen == 0) window.StepOrbits();
    if (STATE_engine_render(window.windowHandle(), camera) != 0) return true;
  }
  // No frame: give the 3D card another chance if the user wants it.
  if (window.rg3dItem() == kCardOnItem) STATE_3D_card_use(1);
  return false;
}

PassEnd runPass(FrameTickWindow& window, const FrameTickState& state) {
  const BodyOrbit& selected = state.Model.orbitOf(state.View.SelectedBody);
  const Point3 target = {nearest(selected.X), nearest(selected.Y),
                         state.Model.OrbitPlaneZ};
  state.View.DwellTime += kDwellTimePerPass;

  if (engineHoldsWorld()) {
    Point3 approach = target;  // the camera track overwrites its copy
    window.UpdateCameraTrack(state.CameraHandle, approach);
    writeCaptions(window);
    window.PresentSelection();
  }

  try {
    if (drawFrame(window, state, target)) return PassEnd::FrameDrawn;
  } catch (...) {
    // Whatever failed, fall back to the basic path for now; a later pass
    // that draws no frame asks for the card again.
    STATE_3D_card_use(0);
  }
  return PassEnd::Repeat;
}

}  // namespace

void Timer2Timer(FrameTickWindow& window, const FrameTickState& state) {
  for (int passesLeft = kPassesPerTick; passesLeft != 0; --passesLeft) {
    if (runPass(window, state) == PassEnd::FrameDrawn) return;
  }
}

}  // namespace view
