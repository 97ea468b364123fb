// SPDX-License-Identifier: GPL-2.0-or-later
// The object selector: which body each item selects and what else a click
// changes.
#include "view/object_selection.h"

#include <gtest/gtest.h>

#include <QString>
#include <set>

#include "model/catalogue.h"

namespace {

// What the user reads selects what it names: each item's caption, in any
// case and without its "(facts)", is the name of the body it selects, and
// every body can be selected by exactly one item.
TEST(RGobjClick, EachItemSelectsTheBodyItNamesAndLeavesTheTour) {
  ViewState touring;
  touring.AllSelected = true;
  touring.SelectedBody = 12;
  std::set<int32_t> selected;
  for (int32_t item = 0; item < view::kObjectItemCount; ++item) {
    if (item == view::kAllItem) continue;
    const QString caption =
        QString(view::kObjectItems[item].Caption).remove(" (facts)");
    SCOPED_TRACE(caption.toStdString());
    const view::ObjectItemEffect effect = view::RGobjClick(item, touring);
    EXPECT_TRUE(effect.ChangesSelection);
    EXPECT_FALSE(effect.AllSelected);
    ASSERT_GE(effect.SelectedBody, 0);
    ASSERT_LT(effect.SelectedBody, kBodyCount);
    EXPECT_EQ(caption.compare(kCatalogue[effect.SelectedBody].name,
                              Qt::CaseInsensitive),
              0);
    selected.insert(effect.SelectedBody);
    // Only "SUN (facts)" puts the Sun option on "On".
    EXPECT_EQ(effect.TurnsSunOptionOn, item == view::kSunFactsItem);
  }
  EXPECT_EQ(selected.size(), size_t(kBodyCount));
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
