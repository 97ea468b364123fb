// SPDX-License-Identifier: GPL-2.0-or-later
// The window's model reset on its first paint: its engine calls, its
// failures and the state it leaves for the frame tick. The settings it
// applies are tested with the settings (tests/panels).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <optional>

#include "model/catalogue.h"
#include "model/model_reset.h"
#include "tests/support/window_fixture.h"
#include "ui/radio_group.h"
#include "ui/track_bar.h"

namespace test {
namespace {

// Lines that change every control from its value before the settings.
const std::vector<std::string> kChangingLines = {
    "0", "1", "1", "1", "0", "0", "-250", "2000", "150", "60", "1", "50", "1"};

// The reset's own calls are the model's: the camera above the Sun, the
// handles, the tilts and the spins at the rotation control's 20.
TEST_F(WindowTest, TheResetPlacesTheCameraThenTurnsAndSpinsEveryObject) {
  startWindow();
  const std::vector<std::string> calls = callsAfterStart();
  ASSERT_GE(calls.size(), 108u);
  EXPECT_EQ(calls[0], "STATE_camera_set_location(1,1024,768,1010000)");

  RecordingBackend alone;
  alone.handleOf("camera");  // the same handles as the window's engine
  engine::install(alone);
  ModelState model;
  resetModelState(model, {1000, 20, kCamera}, [](int lo, int) { return lo; });
  engine::install(engine);  // back to the window's engine
  EXPECT_TRUE(
      logMatches(std::vector<std::string>(calls.begin(), calls.begin() + 108),
                 alone.log()));
}

TEST_F(WindowTest, TheResetLeavesTheModelAndTheViewAtTheirStart) {
  TForm1& window = makeForm();
  window.RestartRequest = 10;
  window.view.TourTicks = 7;
  window.view.DwellTime = 30;
  window.view.TrackHandle = 5;
  window.TrackOffset = {1, 2, 3};
  window.Angledist->setPosition(400);
  window.TrackSpeed->setPosition(3000);
  window.RotateSpeed->setPosition(40);  // the reset keeps what this holds
  window.FormPaint();

  EXPECT_EQ(window.RestartRequest, 0);
  EXPECT_EQ(window.view.TourTicks, 0);
  EXPECT_EQ(window.view.DwellTime, 0);
  EXPECT_EQ(window.view.TrackHandle, 0);
  EXPECT_EQ(window.TrackOffset, (std::array<double, 3>{0, 0, 0}));
  EXPECT_EQ(window.view.CameraSpeed, (std::array<double, 3>{2000, 2000, 2000}));
  EXPECT_EQ(window.Angledist->position(), 0);
  EXPECT_EQ(window.TrackSpeed->position(), 1000);
  EXPECT_DOUBLE_EQ(window.model.SpinSpeed, 4);
  EXPECT_EQ(window.model.BodyMax, 19);
  EXPECT_EQ(window.model.OrbitPlaneZ, 1000000);
  EXPECT_EQ(window.model.BodySizeScale, 4450);
  EXPECT_EQ(window.model.PlanetObjects[0], engine.handleOf("mercury"));
  EXPECT_EQ(window.model.PlanetObjects[10], kBigSun);
  EXPECT_EQ(window.model.MoonObjects[8], engine.handleOf("charon"));
  const BodyOrbit& sun = window.model.orbitOf(kSun);
  EXPECT_EQ(sun.X, 1024);
  EXPECT_EQ(sun.Y, 768);
  EXPECT_EQ(sun.Phase, 0);
  EXPECT_EQ(window.model.orbitOf(kPluto).Phase, 1);  // the lowest draw
  EXPECT_EQ(window.windowTitle(), "1");
  EXPECT_TRUE(window.Timerfact->isActive());
  EXPECT_TRUE(window.RGSun->isEnabled());
  EXPECT_TRUE(window.RGGFX->isEnabled());
  EXPECT_TRUE(window.Button4->isEnabled());
}

// Outside the settings a failure ends the reset; the next paint runs it
// again from the start, applying the tilts a second time.
TEST_F(WindowTest, AFailureOutsideTheSettingsLeavesTheResetToTheNextPaint) {
  TForm1& window = makeForm();
  engine.throwOn("STATE_object_rotate_y", 3, "object lost");
  window.runGuarded([&window] { window.FormPaint(); });
  ASSERT_EQ(boxes->shown.size(), 1u);
  EXPECT_EQ(boxes->shown[0].text, "object lost");
  EXPECT_FALSE(window.EngineReady);
  EXPECT_FALSE(window.Button4->isEnabled());
  EXPECT_FALSE(window.Timer2->isActive());

  window.runGuarded([&window] { window.FormPaint(); });
  EXPECT_EQ(boxes->shown.size(), 1u);
  EXPECT_TRUE(window.EngineReady);
  EXPECT_TRUE(window.Button4->isEnabled());
  EXPECT_EQ(engine.callsTo("STATE_object_rotate_y").size(), 3u + 20u);
  EXPECT_EQ(engine.callsTo("STATE_camera_set_location").size(), 2u);
  EXPECT_EQ(engine.callsTo("STATE_engine_load_world").size(), 1u);
}

// The real paint of a shown window runs the start and the reset once.
TEST_F(WindowTest, TheFirstPaintOfTheShownWindowResetsTheModelOnce) {
  writeSettings(settingsText(kChangingLines));
  TForm1& window = makeForm();
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  for (int i = 0; i < 3; ++i) {
    window.repaint();
    QCoreApplication::processEvents();
  }
  EXPECT_TRUE(window.EngineReady);
  EXPECT_EQ(engine.callsTo("STATE_camera_rotate_y").size(), 1u);
  EXPECT_EQ(engine.callsTo("STATE_camera_set_zoom").size(), 1u);
  EXPECT_EQ(window.model.OrbitScale, 150);
  EXPECT_TRUE(boxes->shown.empty());
}

}  // namespace
}  // namespace test
