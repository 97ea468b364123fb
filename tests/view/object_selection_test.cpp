// The object selector: which body each item selects and what else a click
// changes.
#include "view/object_selection.h"

#include <gtest/gtest.h>

#include "model/model_state.h"

namespace {

TEST(RGobjClick, EachItemSelectsItsBodyAndLeavesTheTour) {
  const struct {
    int32_t item;
    const char* caption;
    int32_t body;
  } cases[] = {
      {1, "SUN (facts)", 0}, {2, "MERCURY", 1},    {3, "VENUS", 2},
      {4, "TELLUS", 3},      {5, "Moon", 5},       {6, "MARS", 4},
      {7, "JUPITER", 6},     {8, "Io", 11},        {9, "Europa", 12},
      {10, "Ganymedes", 13}, {11, "Callisto", 14}, {12, "SATURN", 7},
      {13, "Rhea", 15},      {14, "Titan", 16},    {15, "Japetus", 17},
      {16, "URANUS", 8},     {17, "NEPTUNE", 9},   {18, "Triton", 18},
      {19, "PLUTO", 10},     {20, "Charon", 19},
  };
  ViewState touring;
  touring.AllSelected = true;
  touring.SelectedBody = 12;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caption);
    const view::ObjectItemEffect effect = view::RGobjClick(c.item, touring);
    EXPECT_TRUE(effect.ChangesSelection);
    EXPECT_FALSE(effect.AllSelected);
    EXPECT_EQ(effect.SelectedBody, c.body);
    // Only "SUN (facts)" puts the Sun option on "On".
    EXPECT_EQ(effect.TurnsSunOptionOn, c.item == view::kSunFactsItem);
    // A click on the body in the view chooses this item.
    EXPECT_EQ(view::itemOfBody(c.body), c.item);
  }
  EXPECT_EQ(view::itemOfBody(20), -1);
}

TEST(RGobjClick, AllStartsTheTourFromTheBodyShownOrFromMercury) {
  const struct {
    int32_t selected;
    int32_t tourStart;
  } cases[] = {{kSun, 1}, {7, 7}, {19, 19}, {1, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.selected);
    ViewState view;
    view.SelectedBody = c.selected;
    const view::ObjectItemEffect effect =
        view::RGobjClick(view::kAllItem, view);
    EXPECT_TRUE(effect.ChangesSelection);
    EXPECT_TRUE(effect.AllSelected);
    EXPECT_FALSE(effect.TurnsSunOptionOn);
    EXPECT_EQ(effect.SelectedBody, c.tourStart);
  }
}

TEST(RGobjClick, NoItemChangesNothing) {
  ViewState view;
  view.SelectedBody = 6;
  view.AllSelected = true;
  const view::ObjectItemEffect effect = view::RGobjClick(-1, view);
  EXPECT_FALSE(effect.ChangesSelection);
  EXPECT_FALSE(effect.TurnsSunOptionOn);
}

}  // namespace
