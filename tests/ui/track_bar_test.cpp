// SPDX-License-Identifier: GPL-2.0-or-later
// TrackBar: code sets clamp silently; every move by the user runs the change
// handler. Its ticks are read from the screen by the end-to-end tests.
#include "ui/track_bar.h"

#include <gtest/gtest.h>

#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

namespace {

// Builds a real slider over 0 to 10000 that starts at 1000, with a handler that appends the
// position it finds to `seen`. The tests then move the bar from code, by keys and by mouse, and
// compare `seen` with the moves made. An entry too many or too few means the handler ran at the
// wrong time.
class TrackBarTest : public ::testing::Test {
 protected:
  TrackBarTest() : bar(nullptr, 0, 10000, 1000) {
    bar.setGeometry(0, 0, 313, 20);
    bar.setChangeHandler([this] { seen.push_back(bar.position()); });
  }

  QPoint handleCentre() {
    QStyleOptionSlider option;
    // The option must mirror the bar's own state, or the style would place the handle somewhere
    // else and the drag would miss it.
    option.initFrom(&bar);
    option.orientation = bar.orientation();
    option.minimum = bar.minimum();
    option.maximum = bar.maximum();
    option.sliderPosition = bar.position();
    option.sliderValue = bar.position();
    option.tickPosition = bar.tickPosition();
    return bar.style()
        ->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle,
                         &bar)
        .center();
  }

  ui::TrackBar bar;
  std::vector<int> seen;  // the position each handler run found
};

TEST_F(TrackBarTest, CodeSetsClampAndRunNoHandler) {
  // Each row ends on a position different from the one before (1000, 10000, 0, 5000, 10000), so
  // every set is a real change that could have run the handler.
  const std::pair<int, int> cases[] = {
      {20000, 10000}, {-3, 0}, {5000, 5000}, {10000, 10000}};
  for (const auto& [set, expected] : cases) {
    SCOPED_TRACE(set);
    bar.setPosition(set);
    EXPECT_EQ(bar.position(), expected);
  }
  EXPECT_TRUE(seen.empty());
}

TEST_F(TrackBarTest, EveryKeyPressRunsTheHandler) {
  bar.show();
  bar.setFocus();
  QTest::keyClick(&bar, Qt::Key_Right);
  QTest::keyClick(&bar, Qt::Key_Right);
  QTest::keyClick(&bar, Qt::Key_Left);
  EXPECT_EQ(seen, (std::vector<int>{1001, 1002, 1001}));
}

TEST_F(TrackBarTest, ADragRunsTheHandlerOnEveryStep) {
  bar.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
  QPoint at = handleCentre();
  QTest::mousePress(&bar, Qt::LeftButton, Qt::NoModifier, at);
  constexpr int kSteps = 5;
  for (int i = 0; i < kSteps; ++i) {
    at += QPoint(10, 0);
    QTest::mouseMove(&bar, at);
  }
  QTest::mouseRelease(&bar, Qt::LeftButton, Qt::NoModifier, at);
  // One entry for each move: neither the press on the handle's centre nor the release may add one.
  ASSERT_EQ(seen.size(), static_cast<size_t>(kSteps));
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_GT(seen[i], seen[i - 1]);
  EXPECT_GT(seen.front(), 1000);
  EXPECT_EQ(seen.back(), bar.position());
}

}  // namespace
