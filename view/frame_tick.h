// SPDX-License-Identifier: GPL-2.0-or-later
// The frame tick: the only place where the scene moves and a frame is drawn.
// Each tick runs up to three passes; a pass follows the selected body with
// the camera, presents it, advances the orbits and renders one frame.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/state3d.h"
#include "model/model_state.h"
#include "view/camera_track.h"
#include "view/view_state.h"

namespace view {

// The window's side of a tick: its controls, its own operations and its
// handle. Any of them may throw; where the tick catches it is its own rule.
class FrameTickWindow {
 public:
  virtual ~FrameTickWindow() = default;

  virtual int32_t angledistPosition() = 0;  // Height of View, -10000..10000
  virtual int32_t bankbarPosition() = 0;    // Bank Angle, -180..180
  virtual int32_t rg3dItem() = 0;           // 3D-Card: 0 "On", 1 "Off"
  virtual void setLabeldistCaption(std::string_view caption) = 0;
  virtual void setLabelBankCaption(std::string_view caption) = 0;

  virtual void UpdateCameraTrack(int32_t camera, Point3& target) = 0;
  virtual void PresentSelection() = 0;
  virtual void StepOrbits() = 0;
  virtual engine::WindowHandle windowHandle() = 0;
};

// What a tick reads besides the window: the selection and the tour's clocks
// (written), the model (read afresh on every pass, after the orbit step of
// the pass before), Freeze All and the camera.
struct FrameTickState {
  ViewState& View;
  const ModelState& Model;
  int32_t Frozen = 0;
  int32_t CameraHandle = 0;
};

// One tick of the frame timer. An engine failure while aiming, stepping or
// rendering switches the 3D card off and the next pass follows; a failure of
// the camera track, the captions or the presentation leaves the tick.
void Timer2Timer(FrameTickWindow& window, const FrameTickState& state);

}  // namespace view
