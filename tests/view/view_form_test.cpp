// The window's frame tick, presentation and camera track: what they read
// from the window's controls, what they write into its labels and pictures,
// and how a failure of a tick reaches the window's report.
#include <gtest/gtest.h>

#include <QLabel>
#include <QMovie>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "tests/support/form_fixture.h"
#include "ui/radio_group.h"
#include "ui/track_bar.h"
#include "view/presentation.h"

namespace {

using test::lines;

// A window created on the recording engine, its model holding the handles
// the engine gave out, and the camera and a planet placed. The 3D view is
// never shown, so no paint starts the engine.
class ViewFormTest : public test::FormTest {
 protected:
  ViewFormTest() {
    TForm1& window = makeForm();
    window.CameraHandle = engine.handleOf("camera");
    for (int body = 0; body < kBodyCount; ++body) {
      window.model.objectOf(body) =
          engine.handleOf("body" + std::to_string(body));
    }
    window.model.OrbitPlaneZ = 1000000;
    window.model.orbitOf(kSun) = {.X = 1024, .Y = 768};
    window.model.orbitOf(6) = {.X = 50000, .Y = -20000};
    engine.setCameraLocation(window.CameraHandle, 1024, 768, 1010000);
  }

  TForm1& window() { return *form; }

  // The pictures of the info box that are not hidden, by name.
  std::vector<std::string> picturesShown() {
    std::vector<std::string> shown;
    for (QLabel* picture : window().GBobj->findChildren<QLabel*>()) {
      const bool isBodyPicture =
          picture != window().Name && picture != window().rolltext &&
          picture != window().lines && picture != window().bigstars;
      if (isBodyPicture && !picture->isHidden()) {
        shown.push_back(picture->objectName().toStdString());
      }
    }
    return shown;
  }

  void selectAndPresent(int32_t body) {
    window().view.SelectedBody = body;
    window().PresentSelection();
  }
};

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

// --- the camera track on the window's controls ---

TEST_F(ViewFormTest, TheFlightReadsHeightOfViewFreezeAllAndTheCamera) {
  const int32_t camera = window().CameraHandle;
  const struct {
    int32_t frozen;
    int angledist;
    int32_t body;
    const char* track;
    size_t cameraPutOnTrack;
  } cases[] = {
      {1, -250, 6,
       R"(STATE_track_create("New_track",0,[[1024,768,1010000],[50000,-20000,999750]],2))",
       0},
      {1, 400, kSun,
       R"(STATE_track_create("New_track",0,[[1024,768,1010000],[1024,768,1050400]],2))",
       0},
      {0, 0, kSun,
       R"(STATE_track_create("New_track",0,[[1024,768,1010000],[1023.7834936490539,767.7834936490539,1050000]],2))",
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.track);
    window().panels.Frozen = c.frozen;
    window().Angledist->setPosition(c.angledist);
    window().view.SelectedBody = c.body;
    window().TrackOffset = {7, 8, 9};
    engine.clearLog();
    const auto& place = window().model.orbitOf(c.body);
    std::array<double, 3> target = {place.X, place.Y, 1000000};
    window().UpdateCameraTrack(camera, target);
    EXPECT_EQ(engine.callsTo("STATE_track_create"), lines(c.track));
    EXPECT_EQ(engine.callsTo("STATE_camera_set_track").size(),
              c.cameraPutOnTrack);
    EXPECT_EQ(window().TrackOffset, (std::array<double, 3>{0, 0, 0}));
  }
}

TEST_F(ViewFormTest, TheApproachReadsFreezeAllHeightOfViewAndTheCamera) {
  const struct {
    int32_t frozen;
    const char* speed;
    double approachX, approachY;
  } cases[] = {
      // Just under 1000000 away on the level: a quarter of the distance is
      // the stride.
      {0, "[50000,62500,83333.33333333333]", 450000, 600000},
      {1, "[0,0,0]", 600000, 799999},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frozen);
    window().panels.Frozen = c.frozen;
    window().Angledist->setPosition(120);
    window().view.SelectedBody = 6;
    engine.setCameraLocation(window().CameraHandle, 0, 0, 0);
    engine.clearLog();
    std::array<double, 3> target = {600000, 799999, 640000};
    window().UpdateCameraTrack(window().CameraHandle, target);
    EXPECT_EQ(
        engine.callsTo("STATE_camera_set_speed"),
        lines("STATE_camera_set_speed(" +
              std::to_string(window().CameraHandle) + "," + c.speed + ")"));
    EXPECT_NEAR(target[0], c.approachX, 1);
    EXPECT_NEAR(target[1], c.approachY, 1);
    EXPECT_EQ(target[2], 1000120);
  }
}

// --- the tick on the window ---

TEST_F(ViewFormTest, TickWritesBothCaptionsAndRendersIntoTheView) {
  const struct {
    int angledist, bank;
    const char* labeldist;
    const char* labelBank;
  } cases[] = {
      {-250, 0, "MIN---Height of View (-250)---MAX",
       "MIN---Bank Angle (0)---MAX"},
      {10000, -180, "MIN---Height of View (10000)---MAX",
       "MIN---Bank Angle (-180)---MAX"},
      {0, 45, "MIN---Height of View (0)---MAX", "MIN---Bank Angle (45)---MAX"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.labeldist);
    window().Angledist->setPosition(c.angledist);
    window().Bankbar->setPosition(c.bank);
    engine.clearLog();
    window().Timer2Timer();
    EXPECT_EQ(window().Labeldist->text().toStdString(), c.labeldist);
    EXPECT_EQ(window().LabelBank->text().toStdString(), c.labelBank);
    for (QLabel* label : {window().Labeldist, window().LabelBank}) {
      EXPECT_EQ(label->size(), label->sizeHint()) << "refitted";
    }
    EXPECT_EQ(engine.callsTo("STATE_engine_render"),
              lines("STATE_engine_render(" + std::to_string(kViewWindow) + "," +
                    std::to_string(window().CameraHandle) + ")"));
  }
}

TEST_F(ViewFormTest, FreezeAllBanksByTheBarAndTheCardFollowsRG3D) {
  window().panels.Frozen = 1;
  window().Bankbar->setPosition(-35);
  window().RG3D->setItemIndex(0);
  engine.queue("STATE_engine_render", {0, 0, 0});
  engine.clearLog();
  window().Timer2Timer();
  const std::string camera = std::to_string(window().CameraHandle);
  EXPECT_EQ(engine.callsTo("STATE_camera_set_bank"),
            lines("STATE_camera_set_bank(" + camera + ",-35)\n" +
                  "STATE_camera_set_bank(" + camera + ",-35)\n" +
                  "STATE_camera_set_bank(" + camera + ",-35)"));
  EXPECT_EQ(engine.callsTo("STATE_3D_card_use"),
            lines("STATE_3D_card_use(1)\nSTATE_3D_card_use(1)\n"
                  "STATE_3D_card_use(1)"));
  EXPECT_EQ(window().view.DwellTime, 30);
}

// A failure the tick does not catch goes to the window's one report, once,
// and the frame timer runs on; one it catches switches the card off and is
// never reported.
TEST_F(ViewFormTest, FailuresOfATickAndTheWindowsReport) {
  const struct {
    const char* name;
    const char* function;
    size_t reports;
    size_t cardOff;
  } cases[] = {
      {"outside the guard", "STATE_camera_get_location", 1, 0},
      {"in the presentation", "STATE_object_enable", 1, 0},
      {"inside the guard", "STATE_engine_render", 0, 1},
  };
  window().view.SelectedBody = 6;  // a presentation that enables objects
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    boxes->shown.clear();
    engine.throwOn(c.function, 1, "lost device");
    engine.clearLog();
    const int32_t dwellBefore = window().view.DwellTime;
    QTimer& timer = *window().Timer2;
    timer.start();
    // Two ticks: the one that fails and the one after it.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return window().view.DwellTime >= dwellBefore + 20; }, 5000));
    timer.stop();
    ASSERT_EQ(boxes->shown.size(), c.reports);
    if (c.reports != 0) {
      EXPECT_EQ(boxes->shown[0].text, "lost device");
      EXPECT_EQ(boxes->shown[0].caption, kApplicationTitle);
      EXPECT_EQ(boxes->shown[0].icon, app::MessageBoxRequest::Icon::Critical);
    }
    EXPECT_EQ(engine.callsTo("STATE_3D_card_use").size(), c.cardOff);
    EXPECT_GE(engine.callsTo(c.function).size(), 2u)
        << "called again after the failure";
    EXPECT_FALSE(engine.callsTo("STATE_engine_render").empty())
        << "a later pass draws again";
  }
}

}  // namespace
