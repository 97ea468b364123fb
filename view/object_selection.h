// SPDX-License-Identifier: GPL-2.0-or-later
// What choosing an item of the object selector RGobj does to the selection.
// The item order lists each planet's moons after it, so items and body
// indices differ (MARS is item 6 but body 4, Io item 8 but body 11).
#pragma once

#include <array>
#include <cstdint>

#include "view/view_state.h"

namespace view {

constexpr int32_t kObjectItemCount = 21;
constexpr int32_t kAllItem = 0;       // "ALL": the tour
constexpr int32_t kSunFactsItem = 1;  // "SUN (facts)"

// An item of the selector: its caption and the body it selects.
struct ObjectItem {
  const char* Caption;
  int32_t Body;
};
// The items in the selector's order; "ALL" has no body of its own.
extern const std::array<ObjectItem, kObjectItemCount> kObjectItems;

// The change a click on `item` makes, for the window to apply in this order:
// AllSelected, the Sun option, SelectedBody. The window itself restarts the
// reveal of the line picture on every click, before applying it.
struct ObjectItemEffect {
  bool ChangesSelection = false;  // false when no item is chosen (-1)
  bool AllSelected = false;
  bool TurnsSunOptionOn = false;  // RGSun to item 0 ("On"), running its handler
  int32_t SelectedBody = 0;
};

ObjectItemEffect RGobjClick(int32_t item, const ViewState& view);

// The item that selects `body` ("SUN (facts)" for the Sun); -1 for none.
int32_t itemOfBody(int32_t body);

}  // namespace view
