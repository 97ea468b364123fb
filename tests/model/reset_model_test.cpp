// The window's model reset on its first paint: its engine calls, the
// settings it applies with their failures, the options of the world and the
// state it leaves for the frame tick.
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


const std::vector<std::string> kFallback = {"0", "1",    "0",  "0",  "1", "1",
                                            "0", "1000", "75", "90", "1", "20"};

// A file as a save writes it with the controls at their start values.
std::vector<std::string> savedLines() {
  std::vector<std::string> saved = kFallback;
  saved.push_back("1");
  return saved;
}

std::vector<std::string> savedWith(
    const std::vector<std::pair<int, std::string>>& changes) {
  std::vector<std::string> saved = savedLines();
  for (const auto& [line, text] : changes) saved[line] = text;
  return saved;
}

// Lines that change every control from its value before the settings.
const std::vector<std::string> kChangingLines = {
    "0", "1", "1", "1", "0", "0", "-250", "2000", "150", "60", "1", "50", "1"};

std::vector<std::string> firstLines(int count) {
  return {kChangingLines.begin(), kChangingLines.begin() + count};
}

// What the reset leaves, grouped as the controls are.
struct Selection {
  int rgobj;
  int32_t body;
  bool all;
  int rgsun;
};
struct WorldOptions {
  int rgatmos;
  bool atmosEnabled;
  int rglight;
  bool lightEnabled;
  int32_t lightsOn;
  int rgworld;
};
struct Motion {
  int angledist;
  int trackSpeed;
  int modelScale;
  int32_t orbitScale;
  double orbitSpeedBase;
  double ioSpeedFactor;  // 2 on the reset's table, 4 on the control's
  double spinSpeed;
  int speedShown;  // in the speed caption
};

struct SettingsCase {
  const char* what;
  std::optional<std::vector<std::string>> file;  // none: no settings file
  // The calls after the reset's own spins, then the spins of the rotation
  // control at this rate when it ran.
  std::vector<std::string> settingsCalls;
  std::optional<std::string> respinRate;
  bool fallbackAppended;
  Selection selection;
  WorldOptions options;
  Motion motion;
};

const char kQuality1024[] = "STATE_engine_set_picture_quality(786432)";
const char kResolution1024[] = "STATE_engine_set_resolution(1024,768,32)";
const char kQuality800[] = "STATE_engine_set_picture_quality(480000)";
const char kResolution800[] = "STATE_engine_set_resolution(800,600,32)";
const char kDisableBigSun[] = "STATE_object_disable(12)";

std::vector<std::string> withLine(std::vector<std::string> file, int line,
                                  const std::string& text) {
  file[line] = text;
  return file;
}

const SettingsCase kSettingsCases[] = {
    // The Sun stays selected, the moons on the reset's speeds, the zoom
    // untouched; the small world locks the atmosphere Off and light On.
    {"NoFile",
     std::nullopt,
     {},
     std::nullopt,
     true,
     {1, kSun, false, 0},
     {1, false, 0, false, 1, 1},
     {0, 1000, 75, 75, -1, 2, 2, 100}},
    // ALL from the Sun starts at Mercury; the card option Off forces the
    // atmosphere Off.
    {"FullFile",
     kChangingLines,
     {kQuality1024, kResolution1024, kDisableBigSun,  // set by the lines
      "STATE_3D_card_use(0)", kQuality1024, kResolution1024,
      "STATE_camera_set_zoom(1,60)"},
     "5",
     false,
     {0, kMercury, true, 1},
     {1, false, 0, false, 1, 1},
     {-250, 2000, 150, 150, -2, 4, 5, 200}},
    // Every control but the light takes its line; no handler of the list
    // runs.
    {"TwelveLines",
     firstLines(12),
     {kQuality1024, kResolution1024, kDisableBigSun},
     std::nullopt,
     true,
     {0, kMercury, true, 1},
     {1, false, 0, false, 1, 1},
     {-250, 2000, 150, 75, -1, 2, 2, 100}},
    // Line 10 is read again after the failure: "0", the detailed world.
    {"NonIntegerLine",
     withLine(withLine(kChangingLines, 5, "1.5"), 10, "0"),
     {kQuality1024, kResolution1024, kDisableBigSun},
     std::nullopt,
     true,
     {0, kMercury, true, 1},
     {0, true, 1, true, 0, 1},
     {0, 1000, 75, 75, -1, 2, 2, 100}},
    // "25" chooses the last item, Charon; 20000 and 1 are clamped to the
    // bars' ends, and the scale below 20 runs the Sun option.
    {"OutOfRangeLines",
     savedWith({{0, "25"}, {3, "1"}, {7, "20000"}, {8, "1"}}),
     {kDisableBigSun, "STATE_3D_card_use(0)", kQuality800, kResolution800,
      kDisableBigSun, "STATE_camera_set_zoom(1,90)"},
     "2",
     false,
     {20, kCharon, false, 1},
     {1, false, 0, false, 1, 1},
     {0, 10000, 2, 2, -10, 4, 2, 1000}},
    // "00" chooses True Worlds On but is not the detailed world's "0".
    {"WorldLineDoubleZero",
     savedWith({{10, "00"}}),
     {"STATE_3D_card_use(0)", kQuality800, kResolution800,
      "STATE_camera_set_zoom(1,90)"},
     "2",
     false,
     {0, kMercury, true, 0},
     {1, false, 0, false, 1, 0},
     {0, 1000, 75, 75, -1, 4, 2, 100}},
    // The card goes on twice: when its option changes and from the list.
    {"DetailedWorld",
     savedWith({{1, "0"}, {4, "0"}, {10, "0"}, {12, "0"}}),
     {"STATE_3D_card_use(1)", "STATE_3D_card_use(1)", kQuality800,
      kResolution800, "STATE_camera_set_zoom(1,90)"},
     "2",
     false,
     {0, kMercury, true, 0},
     {0, true, 0, true, 1, 0},
     {0, 1000, 75, 75, -1, 4, 2, 100}},
};

class SettingsTest : public WindowTest,
                     public ::testing::WithParamInterface<SettingsCase> {};

TEST_P(SettingsTest, AppliesWhatTheFileHoldsAndStopsAtItsFirstFault) {
  const SettingsCase& c = GetParam();
  if (c.file) writeSettings(settingsText(*c.file));
  TForm1& window = startWindow();

  // The reset's own calls: the camera, the handles, 20 tilts, 23 spins.
  const std::vector<std::string> calls = callsAfterStart();
  ASSERT_GE(calls.size(), 108u);
  std::vector<std::string> expected = c.settingsCalls;
  if (c.respinRate) {
    const std::vector<std::string> spins = spinCalls(*c.respinRate);
    expected.insert(expected.end(), spins.begin(), spins.end());
  }
  EXPECT_TRUE(logMatches(
      std::vector<std::string>(calls.begin() + 108, calls.end()), expected));

  std::vector<std::string> ini = c.file.value_or(std::vector<std::string>{});
  if (c.fallbackAppended)
    ini.insert(ini.end(), kFallback.begin(), kFallback.end());
  EXPECT_EQ(window.IniMemo.lines(), ini);
  EXPECT_TRUE(boxes->shown.empty());

  const Selection& selection = c.selection;
  EXPECT_EQ(window.RGobj->itemIndex(), selection.rgobj);
  EXPECT_EQ(window.view.SelectedBody, selection.body);
  EXPECT_EQ(window.view.AllSelected, selection.all);
  EXPECT_EQ(window.RGSun->itemIndex(), selection.rgsun);

  const WorldOptions& options = c.options;
  EXPECT_EQ(window.RGAtmos->itemIndex(), options.rgatmos);
  EXPECT_EQ(window.RGAtmos->isEnabled(), options.atmosEnabled);
  EXPECT_EQ(window.RGLight->itemIndex(), options.rglight);
  EXPECT_EQ(window.RGLight->isEnabled(), options.lightEnabled);
  EXPECT_EQ(window.panels.LightsOn, options.lightsOn);
  EXPECT_EQ(window.RGWorld->itemIndex(), options.rgworld);

  const Motion& motion = c.motion;
  EXPECT_EQ(window.Angledist->position(), motion.angledist);
  EXPECT_EQ(window.TrackSpeed->position(), motion.trackSpeed);
  EXPECT_EQ(window.ModelScale->position(), motion.modelScale);
  EXPECT_EQ(window.model.OrbitScale, motion.orbitScale);
  EXPECT_DOUBLE_EQ(window.model.OrbitSpeedBase, motion.orbitSpeedBase);
  EXPECT_DOUBLE_EQ(window.model.orbitOf(kIo).Speed,
                   motion.ioSpeedFactor * motion.orbitSpeedBase);
  EXPECT_DOUBLE_EQ(window.model.SpinSpeed, motion.spinSpeed);
  EXPECT_EQ(window.LabelSpeed->text().toStdString(),
            "MIN---Orbit Speed / Distance (" +
                std::to_string(motion.speedShown) + ")---MAX");
  EXPECT_TRUE(window.EngineReady);
  EXPECT_TRUE(window.Timer2->isActive());
}

INSTANTIATE_TEST_SUITE_P(Files, SettingsTest,
                         ::testing::ValuesIn(kSettingsCases),
                         [](const auto& info) {
                           return std::string(info.param.what);
                         });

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

// A handler that fails stops the settings silently, wherever it runs: from
// the list, or from a control that a line changes; and whether the paint
// runs under the window's guard, as events do, or is called directly.
TEST_F(WindowTest, AFailingHandlerStopsTheSettingsSilently) {
  struct Case {
    const char* what;
    const char* failingCall;
    int nth;             // the start sets a resolution of its own
    int rgsun;           // line 3 comes after line 2's control
    int32_t orbitScale;  // the model scale control runs late in the list
  };
  const Case cases[] = {
      {"the zoom, late in the list", "STATE_camera_set_zoom", 1, 1, 150},
      {"the resolution, set by line 2", "STATE_engine_set_resolution", 2, 0,
       75},
  };
  for (const Case& c : cases) {
    for (const bool guarded : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (guarded ? ", guarded" : ""));
      writeSettings(settingsText(kChangingLines));
      TForm1& window = makeForm();
      engine.clearLog();
      engine.throwOn(c.failingCall, c.nth);
      if (guarded) {
        window.runGuarded([&window] { window.FormPaint(); });
      } else {
        window.FormPaint();
      }
      std::vector<std::string> ini = kChangingLines;
      ini.insert(ini.end(), kFallback.begin(), kFallback.end());
      EXPECT_EQ(window.IniMemo.lines(), ini);
      EXPECT_TRUE(boxes->shown.empty());
      EXPECT_EQ(window.RGSun->itemIndex(), c.rgsun);
      EXPECT_EQ(window.model.OrbitScale, c.orbitScale);
      // Only the reset's own spins: the rotation control, last, never ran.
      EXPECT_EQ(engine.callsTo("STATE_object_set_physics_rotation").size(),
                23u);
      EXPECT_TRUE(window.EngineReady);
      EXPECT_TRUE(window.Timer2->isActive());
    }
  }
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
