// SPDX-License-Identifier: GPL-2.0-or-later
// RadioGroup: when its click handler runs, the clamping of its index and the
// arrangement of its columns.
#include "ui/radio_group.h"

#include <gtest/gtest.h>

#include <QRadioButton>
#include <QTest>

namespace {

// Drives a radio group from code and by mouse clicks. The fixture's handler appends the index it
// reads from the group, so seen tells both how often it ran and whether the index was already
// updated by then. Setting the index from code runs the handler too, so tests clear seen after
// their preparation. The font and column tests build groups of their own.
class RadioGroupTest : public ::testing::Test {
 protected:
  RadioGroupTest() : group(nullptr, "3D-Card", {"On", "Off"}) {
    group.resize(60, 46);
    group.setClickHandler([this] { seen.push_back(group.itemIndex()); });
  }
  ui::RadioGroup group;
  std::vector<int> seen;  // the index each handler run found
};

TEST_F(RadioGroupTest, StartsWithNothingChosen) {
  EXPECT_EQ(group.itemIndex(), -1);
  EXPECT_FALSE(group.button(0)->isChecked());
  EXPECT_FALSE(group.button(1)->isChecked());
}

TEST_F(RadioGroupTest, CodeSetRunsTheHandlerOnlyOnAChange) {
  struct Step {
    int set;
    int expectIndex;
    bool runs;
  };
  // The steps share one group and each starts from the index the one before left. The last expects
  // no run only because 99 was clamped to 1 just before it.
  const Step steps[] = {
      {1, 1, true},                    // a change
      {1, 1, false},                   // the same index again
      {0, 0, true},                    //
      {-5, -1, true},                  // below -1: nothing chosen
      {-1, -1, false}, {99, 1, true},  // past the end: the last item
      {2, 1, false},                   // clamps to the index it already has
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.set);
    seen.clear();
    group.setItemIndex(step.set);
    EXPECT_EQ(group.itemIndex(), step.expectIndex);
    EXPECT_EQ(seen, step.runs ? std::vector<int>{step.expectIndex}
                              : std::vector<int>{});
    // An expected index of -1 equals no i, so this loop then demands that every button is
    // unchecked.
    for (int i = 0; i < group.itemCount(); ++i) {
      EXPECT_EQ(group.button(i)->isChecked(), i == step.expectIndex);
    }
  }
}

TEST_F(RadioGroupTest, DisabledGroupChangedFromCodeRunsItsHandler) {
  group.setEnabled(false);
  group.setItemIndex(0);
  EXPECT_EQ(seen, std::vector<int>{0});
  EXPECT_TRUE(group.button(0)->isChecked());
}

TEST_F(RadioGroupTest, UserClicksRunTheHandlerOnlyForAnotherItem) {
  group.show();
  group.setItemIndex(1);
  seen.clear();
  QTest::mouseClick(group.button(1), Qt::LeftButton);  // the chosen one
  EXPECT_TRUE(seen.empty());
  QTest::mouseClick(group.button(0), Qt::LeftButton);
  EXPECT_EQ(seen, std::vector<int>{0});
  EXPECT_TRUE(group.button(0)->isChecked());
  // A second click on the item just chosen adds nothing: seen still holds the single 0.
  QTest::mouseClick(group.button(0), Qt::LeftButton);
  EXPECT_EQ(seen, std::vector<int>{0});
}

TEST_F(RadioGroupTest, DisabledGroupIgnoresTheUser) {
  group.show();
  group.setItemIndex(1);
  seen.clear();
  group.setEnabled(false);
  QTest::mouseClick(group.button(0), Qt::LeftButton);
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(group.itemIndex(), 1);
}

TEST(RadioGroupFace, ItemsShowTheFaceTheGroupInherits) {
  QWidget window;
  // family() returns the name that was asked for, so the comparison holds even where this font is
  // not installed.
  QFont face("DejaVu Sans Condensed");
  face.setPixelSize(11);
  window.setFont(face);
  // The window is the parent and deletes the group with itself.
  auto* group = new ui::RadioGroup(&window, "Atmosphere", {"On", "Off"});
  window.show();
  for (int i = 0; i < group->itemCount(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(group->button(i)->font().pixelSize(), 11);
    EXPECT_EQ(group->button(i)->font().family(), face.family());
  }
}

TEST(RadioGroupColumns, FillTopToBottom) {
  QStringList items;
  // 21 items in 3 columns make 7 per column: items 0 to 6, 7 to 13 and 14 to 20.
  for (int i = 0; i < 21; ++i) items << QString("item %1").arg(i);
  ui::RadioGroup group(nullptr, "Objects", items, 3,
                       ui::RadioGroup::Frame::ThreeD);
  group.resize(289, 190);
  group.show();
  // Lets pending show and layout events run before positions are read.
  QCoreApplication::processEvents();
  for (int i = 0; i < 21; ++i) {
    SCOPED_TRACE(i);
    const QRect r = group.button(i)->geometry();
    // Item 8 is compared with item 7 above it; item 7, which heads the second column, is compared
    // with item 0, the head of the first.
    if (i % 7 != 0) {  // below the one before it, in the same column
      const QRect above = group.button(i - 1)->geometry();
      EXPECT_GT(r.top(), above.top());
      EXPECT_EQ(r.left(), above.left());
    } else if (i > 0) {  // a column starts right of the one before, on top
      const QRect first = group.button(i - 7)->geometry();
      EXPECT_GT(r.left(), first.left());
      EXPECT_EQ(r.top(), first.top());
    }
    EXPECT_TRUE(group.rect().contains(r));
  }
}

}  // namespace
