// The object selector's items and the bodies they select.
#include "view/object_selection.h"

#include <array>

#include "model/model_state.h"  // kSun

namespace view {
namespace {

constexpr int32_t kMercury = 1;

// Item -> body; "ALL" has no body of its own.
constexpr std::array<int32_t, kObjectItemCount> kItemBodies = {
    kSun,  // ALL (unused)
    kSun,  // SUN (facts)
    1,     // MERCURY
    2,     // VENUS
    3,     // TELLUS
    5,     // Moon
    4,     // MARS
    6,     // JUPITER
    11,    // Io
    12,    // Europa
    13,    // Ganymedes
    14,    // Callisto
    7,     // SATURN
    15,    // Rhea
    16,    // Titan
    17,    // Japetus
    8,     // URANUS
    9,     // NEPTUNE
    18,    // Triton
    10,    // PLUTO
    19,    // Charon
};

}  // namespace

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
          .SelectedBody = kItemBodies[item]};
}

}  // namespace view
