// SPDX-License-Identifier: GPL-2.0-or-later
// What the scene and the info box show for the selected body: which objects
// are visible, which lights shine on what, and the body's name, picture and
// description. Applied afresh on every pass of the frame tick.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "model/model_state.h"

namespace view {

// The info box's content for one body.
struct BodyInfo {
  int32_t Body = 0;
  std::string_view Name;  // caption of the label Name
  std::string_view
      Picture;  // the body's picture control, as the layout names it
  std::string_view Description;  // caption of rolltext
};

const BodyInfo& bodyInfo(int32_t body);

// The world's lights, all switched off before each presentation.
inline constexpr std::array<const char*, 5> kLights = {
    "NewLight1", "NewLight2", "NewLight3", "NewLight4", "NewLight5"};

// The window's side of the info box.
class InfoBox {
 public:
  virtual ~InfoBox() = default;
  // Hides every body picture but `info`'s own, which keeps its state.
  virtual void hidePicturesExcept(const BodyInfo& info) = 0;
  // Writes the name and the description and shows the body's picture.
  virtual void show(const BodyInfo& info) = 0;
};

// The display options as their controls hold them.
struct PresentationInputs {
  int32_t ObjectsVisibleItem = 1;  // RGObjectsVisible: 0 "On", 1 "Off"
  int32_t AtmosItem = 1;           // RGAtmos: 0 "On", 1 "Off"
  int32_t LightsOn = 0;            // Light and Shadow: 1 on
};

// Presents `body` in the engine and in `infoBox`. Engine failures propagate.
void PresentSelection(int32_t body, const ModelState& model,
                      const PresentationInputs& inputs, InfoBox& infoBox);

}  // namespace view
