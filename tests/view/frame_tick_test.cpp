// SPDX-License-Identifier: GPL-2.0-or-later
// The frame tick: its passes, what ends them, the guard around aiming,
// stepping and rendering, and the failures that leave the tick.
#include "view/frame_tick.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/recording_backend.h"
#include "tests/view/view_test_support.h"
#include "view/camera_track.h"
#include "view/presentation.h"

namespace {

using test::lines;
using test::logMatches;
using view::Point3;

// Runs the tick against an engine that records its calls, then compares that log, the counters
// left in the view state and the captions left in the window. The fixture binds one view state and
// one frozen flag to the test window by reference, so a value changed between ticks is seen by the
// next one. Some tests script the fixture's own recorder and go through its helper; others install
// a new backend for each case and call the tick directly. Where a render answers zero, the
// expected logs show another pass, with three passes as the limit.
constexpr engine::WindowHandle kWindow = 4242;

// The window's side of the tick as TForm1 wires it: the real camera track
// and presentation, controls as plain values, and an orbit step that moves
// every body 100 along x and ends, as the real one does, by hiding "bigsun".
class TestWindow : public view::FrameTickWindow {
 public:
  // Keeps references, not copies: the three objects must outlive the window, and a test that sets
  // the frozen flag later changes what the camera track is told.
  TestWindow(ViewState& view, ModelState& model, const int32_t& frozen)
      : view_(view), model_(model), frozen_(frozen) {}

  int32_t angledistPosition() override { return angledist; }
  int32_t bankbarPosition() override { return bankbar; }
  int32_t rg3dItem() override { return rg3d; }
  // The caption arrives as a view and is copied into a string here, so the check after the tick
  // does not depend on the caller's buffer.
  void setLabeldistCaption(std::string_view caption) override {
    labeldist = caption;
  }
  void setLabelBankCaption(std::string_view caption) override {
    labelBank = caption;
  }
  // Hands the real track code the current flag, the orbit plane and the bar position on each call.
  // It may change the selected body in the view state, which is how a tour step reaches the
  // presentation that follows.
  void UpdateCameraTrack(int32_t camera, Point3& target) override {
    view::UpdateCameraTrack(view_, TrackOffset, camera, target,
                            {frozen_, model_.OrbitPlaneZ, angledist});
  }
  // Reads the selected body at the moment of the call, so it presents whatever the camera track
  // has just left selected.
  void PresentSelection() override {
    view::PresentSelection(view_.SelectedBody, model_, options, infoBox);
  }
  void StepOrbits() override {
    // Counted before the check, so the first step is number 1. With failingStep at 0 the
    // comparison can't match, and a step that throws is still counted but moves no body.
    ++orbitSteps;
    if (failingStep == orbitSteps) throw std::runtime_error("step failed");
    for (BodyOrbit& orbit : model_.Orbits) orbit.X += 100;
    // Leaves a mark in the engine's log: the logs expect STATE_object_disable(11) between the last
    // question about the world and the render, and no such line when frozen.
    STATE_object_disable(model_.PlanetObjects[10]);
  }
  engine::WindowHandle windowHandle() override {
    // Counts first, as the orbit step does, so a value of 1 fails the first call and lets the call
    // of the next pass through.
    if (++handleCalls == failingHandle) throw std::runtime_error("no window");
    return kWindow;
  }

  // These starting values show up in the expected results: 300 gives the caption "Height of View
  // (300)" and the last digits of the track's height 1000300, and -35 is the bank sent while
  // frozen.
  int32_t angledist = 300;
  int32_t bankbar = -35;
  int32_t rg3d = 1;
  view::PresentationInputs options;
  std::string labeldist, labelBank;
  // Belongs to the window and is passed to the camera track on every pass, so it carries over from
  // one tick to the next.
  Point3 TrackOffset{};
  int orbitSteps = 0;
  int failingStep = 0;  // the orbit step that throws, 0 for none
  int handleCalls = 0;
  int failingHandle = 0;  // the call for the handle that throws, 0 for none

  struct : view::InfoBox {
    void hidePicturesExcept(const view::BodyInfo&) override {}
    void show(const view::BodyInfo& info) override { shown = info.Name; }
    // Only a view of the name, so the text it points to has to live until the test has compared
    // it.
    std::string_view shown;
  } infoBox;

 private:
  ViewState& view_;
  ModelState& model_;
  const int32_t& frozen_;
};

class FrameTickTest : public viewtest::EngineTest {
 protected:
  FrameTickTest() {
    camera = recorder.handleOf("camera");  // 30; "New_track" becomes 31
    // The fractions are chosen to show the rounding: 8685.4 is aimed at as 8685, -120.5 as -120
    // and 20000.5 as 20000, halves going to the even neighbour.
    model.orbitOf(kSun) = {.X = 1024, .Y = 768};
    model.orbitOf(1) = {.X = 8685.4, .Y = -120.5};
    model.orbitOf(5) = {.X = 20000.5, .Y = 3000};
    // Puts the camera straight above the Sun, so its flat distance to the Sun is zero.
    recorder.setCameraLocation(camera, 1024, 768, 1010000);
  }

  // Clearing first limits the log to a single tick. Answers queued on the recorder beforehand
  // survive the clearing, which the tests with scripted renders rely on. It does nothing to a
  // backend that a test has installed itself.
  void tick() {
    recorder.clearLog();
    view::Timer2Timer(window, {view, model, frozen, camera});
  }

  int32_t camera = 0;
  int32_t frozen = 0;
  ViewState view;
  // Declared after the view state and the flag it refers to, so it is built after them and
  // destroyed before them.
  TestWindow window{view, model, frozen};
};

// Splices the start of the presentation in where a line says so.
std::vector<std::string> expand(std::string_view text) {
  std::vector<std::string> expanded;
  for (const std::string& line : lines(text)) {
    // Compares the whole line, so the marker has to stand alone on its line of the expected log;
    // every other line passes through unchanged.
    if (line == "<lights off, system hidden>") {
      for (const std::string& head : viewtest::lightsOffAndSystemHidden()) {
        expanded.push_back(head);
      }
    } else {
      expanded.push_back(line);
    }
  }
  return expanded;
}

// --- one whole tick ---

TEST_F(FrameTickTest, OneTickOfAPlanetAMoonAndTheSun) {
  const struct {
    const char* name;
    int32_t body;
    int32_t frozen;
    view::PresentationInputs options;
    // The expected speeds come from the flat distance between camera and body. For Mercury the
    // differences 7661 and 888 give about 7712.3; a sixteenth of that rounds to 482, and the three
    // speeds are 0.8, 1 and 4/3 times 482. For the Moon the sixteenth is 628. Frozen cases expect
    // zeros.
    Point3 cameraAt;
    // A moving camera's track ends about three quarters of the way to the body: for Mercury x goes
    // from 1024 to 6769.7, not to 8685. A frozen one ends right over the body and is not attached
    // to the camera. The end height is 1000300, or 1050300 for the Sun.
    const char* log;
  } cases[] = {
      {"Mercury",
       1,
       0,
       {.ObjectsVisibleItem = 1, .AtmosItem = 1, .LightsOn = 0},
       {1024, 768, 1010000},
       R"(
        STATE_engine_is_engine_empty()
        STATE_camera_set_track_offset(30,[0,0,0])
        STATE_camera_get_location(30)
        STATE_camera_set_speed(30,[385.6,482,642.6666666666666])
        STATE_track_delete_all()
        STATE_track_create("New_track",0,[[1024,768,1010000],[6769.677191222891,102.00843939356119,1000300]],2)
        STATE_camera_set_track(30,31)
        <lights off, system hidden>
        STATE_object_enable(1)
        STATE_object_remove_light(1)
        STATE_engine_is_engine_empty()
        STATE_camera_point_at(30,8685,-120,1000000)
        STATE_camera_set_chase_type(30,135)
        STATE_engine_is_engine_empty()
        STATE_object_disable(11)
        STATE_engine_render(4242,30)
      )"},
      {"Mercury frozen",
       1,
       1,
       {.ObjectsVisibleItem = 1, .AtmosItem = 1, .LightsOn = 0},
       {1024, 768, 1010000},
       R"(
        STATE_engine_is_engine_empty()
        STATE_camera_set_track_offset(30,[0,0,0])
        STATE_camera_get_location(30)
        STATE_camera_set_speed(30,[0,0,0])
        STATE_track_delete_all()
        STATE_track_create("New_track",0,[[1024,768,1010000],[8685,-120,1000300]],2)
        <lights off, system hidden>
        STATE_object_enable(1)
        STATE_object_remove_light(1)
        STATE_engine_is_engine_empty()
        STATE_camera_point_at(30,8685,-120,1000000)
        STATE_camera_set_chase_type(30,1)
        STATE_camera_set_bank(30,-35)
        STATE_engine_is_engine_empty()
        STATE_engine_render(4242,30)
      )"},
      {"Moon",
       5,
       0,
       {.ObjectsVisibleItem = 1, .AtmosItem = 0, .LightsOn = 1},
       {30000, 2000, 1000300},
       R"(
        STATE_engine_is_engine_empty()
        STATE_camera_set_track_offset(30,[0,0,0])
        STATE_camera_get_location(30)
        STATE_camera_set_speed(30,[502.40000000000003,628,837.3333333333334])
        STATE_track_delete_all()
        STATE_track_create("New_track",0,[[30000,2000,1000300],[22499.969072356405,2750.0030927643593,1000300]],2)
        STATE_camera_set_track(30,31)
        <lights off, system hidden>
        STATE_object_enable(3)
        STATE_object_enable(5)
        STATE_object_get_object_using_name("TellusCloud")
        STATE_object_enable(27)
        STATE_light_get_using_name("NewLight3")
        STATE_light_disable(23,0)
        STATE_light_get_using_name("NewLight3")
        STATE_object_get_object_using_name("TellusCloud")
        STATE_light_set_entity_to_light(23,27)
        STATE_light_get_using_name("NewLight1")
        STATE_light_disable(21,0)
        STATE_light_get_using_name("NewLight2")
        STATE_light_disable(22,0)
        STATE_light_get_using_name("NewLight1")
        STATE_light_set_entity_to_light(21,3)
        STATE_light_get_using_name("NewLight2")
        STATE_light_set_entity_to_light(22,5)
        STATE_engine_is_engine_empty()
        STATE_camera_point_at(30,20000,3000,1000000)
        STATE_camera_set_chase_type(30,135)
        STATE_engine_is_engine_empty()
        STATE_object_disable(11)
        STATE_engine_render(4242,30)
      )"},
      {"Moon frozen",
       5,
       1,
       {.ObjectsVisibleItem = 1, .AtmosItem = 1, .LightsOn = 0},
       {30000, 2000, 1000300},
       R"(
        STATE_engine_is_engine_empty()
        STATE_camera_set_track_offset(30,[0,0,0])
        STATE_camera_get_location(30)
        STATE_camera_set_speed(30,[0,0,0])
        STATE_track_delete_all()
        STATE_track_create("New_track",0,[[30000,2000,1000300],[20000,3000,1000300]],2)
        <lights off, system hidden>
        STATE_object_enable(3)
        STATE_object_enable(5)
        STATE_object_remove_light(3)
        STATE_object_remove_light(5)
        STATE_engine_is_engine_empty()
        STATE_camera_point_at(30,20000,3000,1000000)
        STATE_camera_set_chase_type(30,1)
        STATE_camera_set_bank(30,-35)
        STATE_engine_is_engine_empty()
        STATE_engine_render(4242,30)
      )"},
      // Standing right above the Sun: the stride rounds to no speed at all.
      {"Sun",
       kSun,
       0,
       {.ObjectsVisibleItem = 1, .AtmosItem = 0, .LightsOn = 1},
       {1024, 768, 1010000},
       R"(
        STATE_engine_is_engine_empty()
        STATE_camera_set_track_offset(30,[0,0,0])
        STATE_camera_get_location(30)
        STATE_camera_set_speed(30,[0,0,0])
        STATE_track_delete_all()
        STATE_track_create("New_track",0,[[1024,768,1010000],[1023.7834936490539,767.7834936490539,1050300]],2)
        STATE_camera_set_track(30,31)
        <lights off, system hidden>
        STATE_light_get_using_name("NewLight1")
        STATE_light_disable(21,0)
        STATE_light_get_using_name("NewLight1")
        STATE_light_set_entity_to_light(21,0)
        STATE_engine_is_engine_empty()
        STATE_camera_point_at(30,1024,768,1000000)
        STATE_camera_set_chase_type(30,135)
        STATE_engine_is_engine_empty()
        STATE_object_disable(11)
        STATE_engine_render(4242,30)
      )"},
      {"Sun frozen",
       kSun,
       1,
       {.ObjectsVisibleItem = 1, .AtmosItem = 0, .LightsOn = 1},
       {1024, 768, 1010000},
       R"(
        STATE_engine_is_engine_empty()
        STATE_camera_set_track_offset(30,[0,0,0])
        STATE_camera_get_location(30)
        STATE_camera_set_speed(30,[0,0,0])
        STATE_track_delete_all()
        STATE_track_create("New_track",0,[[1024,768,1010000],[1024,768,1050300]],2)
        <lights off, system hidden>
        STATE_light_get_using_name("NewLight1")
        STATE_light_disable(21,0)
        STATE_light_get_using_name("NewLight1")
        STATE_light_set_entity_to_light(21,0)
        STATE_engine_is_engine_empty()
        STATE_camera_point_at(30,1024,768,1000000)
        STATE_camera_set_chase_type(30,1)
        STATE_camera_set_bank(30,-35)
        STATE_engine_is_engine_empty()
        STATE_engine_render(4242,30)
      )"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new state for each case, so the counters checked below start from the same values whatever
    // the case before left.
    view = ViewState{.SelectedBody = c.body, .DwellTime = 500};
    frozen = c.frozen;
    window.options = c.options;
    window.orbitSteps = 0;
    recorder.setCameraLocation(camera, c.cameraAt[0], c.cameraAt[1],
                               c.cameraAt[2]);
    // A full copy, because the orbit step changes the model that the next case reads.
    const ModelState before = model;

    tick();

    EXPECT_TRUE(logMatches(recorder.log(), expand(c.log)));
    EXPECT_EQ(view.DwellTime, 510);
    EXPECT_EQ(view.TourTicks, 1);
    EXPECT_EQ(view.TrackHandle, 31);
    EXPECT_EQ(window.TrackOffset, (Point3{0, 0, 0}));
    EXPECT_EQ(window.labeldist, "MIN---Height of View (300)---MAX");
    EXPECT_EQ(window.labelBank, "MIN---Bank Angle (-35)---MAX");
    EXPECT_EQ(window.infoBox.shown, view::bodyInfo(c.body).Name);
    // A frozen window must not step the bodies at all; a moving one steps once because the first
    // render already ends the tick.
    EXPECT_EQ(window.orbitSteps, c.frozen ? 0 : 1);
    model = before;  // the orbit step moved the bodies
  }
}

// --- how many passes ---

TEST_F(FrameTickTest, RendersAnsweringZeroMakeThreePassesOnFreshPlaces) {
  // One zero for each of the three passes the tick may make, so it runs to its limit.
  recorder.queue("STATE_engine_render", {0, 0, 0});
  window.rg3d = 0;
  view.SelectedBody = 1;
  tick();

  EXPECT_EQ(view.DwellTime, 30);
  EXPECT_EQ(window.orbitSteps, 3);
  EXPECT_EQ(recorder.callsTo("STATE_engine_render").size(), 3u);
  EXPECT_EQ(recorder.callsTo("STATE_3D_card_use"), lines(R"(
              STATE_3D_card_use(1)
              STATE_3D_card_use(1)
              STATE_3D_card_use(1)
            )"));
  // Each pass takes the body's place after the step of the pass before.
  EXPECT_EQ(recorder.callsTo("STATE_camera_point_at"), lines(R"(
    STATE_camera_point_at(30,8685,-120,1000000)
    STATE_camera_point_at(30,8785,-120,1000000)
    STATE_camera_point_at(30,8885,-120,1000000)
  )"));
  // The card is asked for right after each failed render.
  const auto& log = recorder.log();
  // Writing the bound as i + 1 keeps log[i + 1] inside the log and also holds for an empty log.
  for (size_t i = 0; i + 1 < log.size(); ++i) {
    if (log[i].starts_with("STATE_engine_render")) {
      EXPECT_EQ(log[i + 1], "STATE_3D_card_use(1)");
    }
  }
}

// Any answer but zero counts as a frame drawn, even -1. With {0, 0, 5} two renders fail, so the
// card is asked for twice and the third pass ends the tick. With RG3D at 1 the card is never asked
// for, though all three passes still run.
TEST_F(FrameTickTest, PassesEndWithTheFirstFrameDrawn) {
  const struct {
    std::initializer_list<double> renders;
    int32_t rg3d;
    int passes;
    size_t cardCalls;
  } cases[] = {
      {{1}, 0, 1, 0},     {{0, 1}, 0, 2, 1},    {{0, 0, 5}, 0, 3, 2},
      {{0, -1}, 0, 2, 1}, {{0, 0, 0}, 1, 3, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.passes << " passes, RG3D " << c.rg3d);
    // A backend of its own for each case, so unused answers and old log lines can't leak into the
    // next. It is declared before the object that installs it and is therefore destroyed after it.
    test::RecordingBackend fresh;
    test::ScopedBackend installed(fresh);
    fresh.queue("STATE_engine_render", c.renders);
    // The standing answer applies once the queued ones are used up.
    fresh.answer("STATE_engine_render", 1);
    window.rg3d = c.rg3d;
    window.orbitSteps = 0;
    view.DwellTime = 0;

    view::Timer2Timer(window, {view, model, frozen, camera});

    EXPECT_EQ(view.DwellTime, 10 * c.passes);
    EXPECT_EQ(window.orbitSteps, c.passes);
    EXPECT_EQ(fresh.callsTo("STATE_engine_render").size(), size_t(c.passes));
    EXPECT_EQ(fresh.callsTo("STATE_3D_card_use").size(), c.cardCalls);
  }
}

TEST_F(FrameTickTest, FrozenBanksOnEveryPassAndTheBodiesStayPut) {
  // A standing zero: nothing drawn ever ends the passes, so only the limit of three does.
  recorder.answer("STATE_engine_render", 0);
  frozen = 1;
  window.bankbar = 180;
  view.SelectedBody = 1;
  tick();
  EXPECT_EQ(window.orbitSteps, 0);
  EXPECT_EQ(recorder.callsTo("STATE_camera_set_bank"), lines(R"(
    STATE_camera_set_bank(30,180)
    STATE_camera_set_bank(30,180)
    STATE_camera_set_bank(30,180)
  )"));
  EXPECT_EQ(recorder.callsTo("STATE_camera_point_at"), lines(R"(
    STATE_camera_point_at(30,8685,-120,1000000)
    STATE_camera_point_at(30,8685,-120,1000000)
    STATE_camera_point_at(30,8685,-120,1000000)
  )"));
  EXPECT_TRUE(recorder.callsTo("STATE_camera_set_track").empty());
}

TEST_F(FrameTickTest, AnEmptyEngineOnlyCountsSetsTheChaseAndAsksForTheCard) {
  recorder.answer("STATE_engine_is_engine_empty", 1);
  window.rg3d = 0;
  // Just below 4000, so that counting past that value shows. The dwell time is not reset between
  // the two ticks, and each adds three passes of 10, which makes 4055 at the end.
  view.DwellTime = 3995;
  for (int32_t frozenAll : {0, 1}) {
    SCOPED_TRACE(frozenAll);
    frozen = frozenAll;
    window.labeldist.clear();
    // The chase mode, and the bank when frozen, are set even with no world loaded.
    const std::string chase = frozenAll
                                  ? "STATE_camera_set_chase_type(30,1)\n"
                                    "STATE_camera_set_bank(30,-35)\n"
                                  : "STATE_camera_set_chase_type(30,135)\n";
    // Each pass asks three times whether the world is empty: before captions, track and
    // presentation, before aiming, and before stepping and rendering. As nothing is rendered, the
    // pass counts as not drawn and the card is asked for.
    const std::string pass =
        "STATE_engine_is_engine_empty()\n"
        "STATE_engine_is_engine_empty()\n" +
        chase +
        "STATE_engine_is_engine_empty()\n"
        "STATE_3D_card_use(1)\n";
    tick();
    EXPECT_TRUE(logMatches(recorder.log(), lines(pass + pass + pass)));
    EXPECT_TRUE(window.labeldist.empty()) << "no captions";
    EXPECT_EQ(window.orbitSteps, 0);
  }
  // No camera track ran, so nothing held the dwell time at 4000.
  EXPECT_EQ(view.DwellTime, 3995 + 60);
}

// --- failures ---

TEST_F(FrameTickTest, AFailureWhileAimingSteppingOrRenderingDropsTheCard) {
  const struct {
    const char* name;
    const char* function;  // the engine call that throws, or
    int nth;
    int failingStep;    // the orbit step that throws, or
    int failingHandle;  // the window handle
    int32_t frozen;
  } cases[] = {
      {"aiming", "STATE_camera_point_at", 1, 0, 0, 0},
      {"asking for the world again", "STATE_engine_is_engine_empty", 2, 0, 0,
       0},
      {"the chase mode", "STATE_camera_set_chase_type", 1, 0, 0, 0},
      {"the bank", "STATE_camera_set_bank", 1, 0, 0, 1},
      {"rendering", "STATE_engine_render", 1, 0, 0, 0},
      {"the orbit step", nullptr, 0, 1, 0, 0},
      {"the window handle", nullptr, 0, 0, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::RecordingBackend fresh;
    test::ScopedBackend installed(fresh);
    // Only the nth call throws, so the same call succeeds in the second pass.
    if (c.function) fresh.throwOn(c.function, c.nth);
    window.failingStep = c.failingStep;
    window.handleCalls = 0;
    window.failingHandle = c.failingHandle;
    window.orbitSteps = 0;
    // With this setting a render answering zero would ask for the card, so the single
    // STATE_3D_card_use(0) below shows that a caught failure takes a different path.
    window.rg3d = 0;
    frozen = c.frozen;
    view.DwellTime = 0;
    view.SelectedBody = 1;

    EXPECT_NO_THROW(view::Timer2Timer(window, {view, model, frozen, camera}));

    // The first pass ends by switching the card off, without asking for it
    // again; the second pass renders and ends the tick.
    EXPECT_EQ(fresh.callsTo("STATE_3D_card_use"),
              lines("STATE_3D_card_use(0)"));
    EXPECT_EQ(view.DwellTime, 20);
    const auto& log = fresh.log();
    const auto off = std::find(log.begin(), log.end(), "STATE_3D_card_use(0)");
    // Both iterators must be checked before the next line is read through off + 1, so these stop
    // the test instead of merely noting a failure.
    ASSERT_NE(off, log.end());
    ASSERT_NE(off + 1, log.end());
    EXPECT_EQ(*(off + 1), "STATE_engine_is_engine_empty()")
        << "the next pass begins";
    EXPECT_EQ(log.back(), "STATE_engine_render(4242,30)");
  }
}

TEST_F(FrameTickTest, AFailureOfTrackCaptionsOrPresentationLeavesTheTick) {
  const struct {
    const char* name;
    const char* function;
    // The first question about the world lies outside the guard, while the second, used in the
    // test above, lies inside it.
    int nth;
  } cases[] = {
      {"asking for the world", "STATE_engine_is_engine_empty", 1},
      {"the camera track", "STATE_camera_get_location", 1},
      {"the presentation", "STATE_light_get_using_name", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::RecordingBackend fresh;
    test::ScopedBackend installed(fresh);
    // Had the tick swallowed the failure, these zeros would drive it into further passes, and the
    // dwell time would go beyond 10.
    fresh.queue("STATE_engine_render", {0, 0, 0});
    fresh.throwOn(c.function, c.nth, "lost device");
    window.rg3d = 0;
    window.orbitSteps = 0;
    view.DwellTime = 0;

    try {
      view::Timer2Timer(window, {view, model, frozen, camera});
      ADD_FAILURE() << "the failure did not leave the tick";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "lost device");
    }
    // Nothing after the failing call: no further pass, no card switched.
    EXPECT_TRUE(fresh.log().back().starts_with(c.function));
    // The pass is counted before its first engine call, so 10 is reached even when that very call
    // throws.
    EXPECT_EQ(view.DwellTime, 10);
    EXPECT_TRUE(fresh.callsTo("STATE_3D_card_use").empty());
    EXPECT_EQ(window.orbitSteps, 0);
  }
}

// --- the target point ---

TEST_F(FrameTickTest, TheBodyIsAimedAtItsPlaceTakenToTheNearestHalfToEven) {
  const struct {
    double x, y;
    const char* aimed;
  } cases[] = {
      {12.5, 13.5, "STATE_camera_point_at(30,12,14,1000000)"},
      {-2.5, -3.5, "STATE_camera_point_at(30,-2,-4,1000000)"},
      // A whole number has no negative zero.
      {0.5, -0.5, "STATE_camera_point_at(30,0,0,1000000)"},
      {7.49, 7.51, "STATE_camera_point_at(30,7,8,1000000)"},
  };
  view.SelectedBody = 13;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.aimed);
    // Set again for each case, since the orbit step at the end of the last tick moved the body by
    // 100.
    model.orbitOf(13) = {.X = c.x, .Y = c.y};
    tick();
    EXPECT_EQ(recorder.callsTo("STATE_camera_point_at"), lines(c.aimed));
  }
}

TEST_F(FrameTickTest, ATourStepShowsTheNewBodyAtOnceButAimsAtTheOld) {
  frozen = 1;  // no stride: the tour only waits for its counter
  view = ViewState{.SelectedBody = 1, .AllSelected = true, .TourTicks = 101};
  // A place far from body 1, so the log tells clearly which of the two was aimed at. The target is
  // taken before the camera track switches the selection, hence the old body's 8685,-120.
  model.orbitOf(2) = {.X = -5000, .Y = 7000};
  tick();
  EXPECT_EQ(view.SelectedBody, 2);
  EXPECT_EQ(window.infoBox.shown, "Venus");
  EXPECT_EQ(recorder.callsTo("STATE_camera_point_at"),
            lines("STATE_camera_point_at(30,8685,-120,1000000)"));
}

}  // namespace
