// SPDX-License-Identifier: GPL-2.0-or-later
// The object selector's items and the bodies they select.
#include "view/object_selection.h"

#include <array>

#include "model/catalogue.h"  // the body indices

namespace view {

const std::array<ObjectItem, kObjectItemCount> kObjectItems = {{
    {"ALL", kSun},         {"SUN (facts)", kSun},     {"MERCURY", kMercury},
    {"VENUS", kVenus},     {"TELLUS", kTellus},       {"Moon", kMoon},
    {"MARS", kMars},       {"JUPITER", kJupiter},     {"Io", kIo},
    {"Europa", kEuropa},   {"Ganymedes", kGanymedes}, {"Callisto", kCallisto},
    {"SATURN", kSaturn},   {"Rhea", kRhea},           {"Titan", kTitan},
    {"Japetus", kJapetus}, {"URANUS", kUranus},       {"NEPTUNE", kNeptune},
    {"Triton", kTriton},   {"PLUTO", kPluto},         {"Charon", kCharon},
}};

ObjectItemEffect RGobjClick(int32_t item, const ViewState& view) {
  if (item < 0 || item >= kObjectItemCount) return {};
  if (item == kAllItem) {
    // The tour never shows the Sun, so ALL from the Sun starts at Mercury.
    return {.ChangesSelection = true,
            .AllSelected = true,
            .SelectedBody =
                view.SelectedBody == kSun ? kMercury : view.SelectedBody};
  }
  return {.ChangesSelection = true,
          .AllSelected = false,
          .TurnsSunOptionOn = item == kSunFactsItem,
          .SelectedBody = kObjectItems[item].Body};
}

int32_t itemOfBody(int32_t body) {
  for (int32_t item = kSunFactsItem; item < kObjectItemCount; ++item) {
    if (kObjectItems[item].Body == body) return item;
  }
  return -1;
}

}  // namespace view
