// SPDX-License-Identifier: GPL-2.0-or-later
// The window's presentation of the selected body: the info box's name,
// picture and description, and the display options it reads.
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QMovie>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "model/catalogue.h"
#include "tests/support/view_fixture.h"
#include "ui/radio_group.h"
#include "ui/track_bar.h"
#include "view/presentation.h"

namespace test {
namespace {

// --- the info box ---

TEST_F(ViewFormTest, InfoBoxShowsTheBodysNamePictureAndDescriptionOnly) {
  // Every body in turn, and back from each to a planet, then the Sun again.
  std::vector<int32_t> order;
  for (int32_t body = 0; body < kBodyCount; ++body) {
    order.push_back(body);
    order.push_back(1 + body % 10);
  }
  order.push_back(kSun);
  for (int32_t body : order) {
    SCOPED_TRACE(body);
    const view::BodyInfo& info = view::bodyInfo(body);
    selectAndPresent(body);
    EXPECT_EQ(window().Name->text().toStdString(), info.Name);
    EXPECT_EQ(window().Name->size(), window().Name->sizeHint())
        << "the name's label fits its caption";
    EXPECT_EQ(window().rolltext->text().toStdString(), info.Description);
    EXPECT_EQ(picturesShown(),
              std::vector<std::string>{std::string(info.Picture)});
    // The portrait shown is its body's picture, and the only one held: the
    // others are read again when they show.
    for (int32_t other = kSun + 1; other < kBodyCount; ++other) {
      const QLabel* picture = window().*kBodyPictureLabels[other];
      if (other != body) {
        EXPECT_TRUE(picture->pixmap().isNull()) << other;
        continue;
      }
      const QImage expected(QStringLiteral(":/pictures/") +
                            kBodyPictures[other].file);
      ASSERT_FALSE(expected.isNull());
      EXPECT_EQ(picture->pixmap().toImage().convertToFormat(expected.format()),
                expected);
    }
  }
}

TEST_F(ViewFormTest, TheSunsPictureIsAnimatedOnlyWhileItIsShown) {
  QMovie& movie = *window().sunMovie;
  ASSERT_TRUE(movie.isValid()) << "the Sun's picture is in the resources";
  ASSERT_GT(movie.frameCount(), 1);
  const struct {
    int32_t body;
    QMovie::MovieState state;
  } steps[] = {
      {3, QMovie::Paused},  {kSun, QMovie::Running}, {kSun, QMovie::Running},
      {19, QMovie::Paused}, {12, QMovie::Paused},    {kSun, QMovie::Running},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.body);
    selectAndPresent(step.body);
    EXPECT_EQ(movie.state(), step.state);
  }
  // A stopped movie starts again when the Sun is shown.
  movie.stop();
  selectAndPresent(kSun);
  EXPECT_EQ(movie.state(), QMovie::Running);
}

// --- the options the presentation reads ---

TEST_F(ViewFormTest, PresentationFollowsTheWindowsDisplayOptions) {
  const struct {
    int objectsVisible, atmos, lightsOn;
    size_t disabled;  // all 23 hidden with All Objects Visible "Off"
    bool cloudLit;    // NewLight3 aimed at the Moon's cloud
    size_t lightsRemoved;
  } cases[] = {
      {1, 1, 0, 23, false, 2}, {0, 1, 0, 0, false, 2}, {1, 0, 0, 23, false, 3},
      {1, 0, 1, 23, true, 0},  {0, 0, 1, 0, true, 0},  {0, 1, 1, 0, false, 0},
  };
  const std::string cloudLit =
      "STATE_light_set_entity_to_light(" +
      std::to_string(engine.handleOf("NewLight3")) + "," +
      std::to_string(engine.handleOf("TellusCloud")) + ")";
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.objectsVisible << c.atmos << c.lightsOn);
    window().RGObjectsVisible->setItemIndex(c.objectsVisible);
    window().RGAtmos->setItemIndex(c.atmos);
    window().panels.LightsOn = c.lightsOn;
    engine.clearLog();
    selectAndPresent(5);
    const auto log = engine.log();
    EXPECT_EQ(engine.callsTo("STATE_object_disable").size(), c.disabled);
    EXPECT_EQ(std::count(log.begin(), log.end(), cloudLit), c.cloudLit ? 1 : 0);
    EXPECT_EQ(engine.callsTo("STATE_object_remove_light").size(),
              c.lightsRemoved);
  }
}

}  // namespace
}  // namespace test
