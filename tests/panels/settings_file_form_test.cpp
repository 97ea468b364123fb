// SPDX-License-Identifier: GPL-2.0-or-later
// The window's settings: saving them, applying them at the reset of the next
// start with their failures and the options of the world, resetting them and
// changing the world, with the file's fate when a save fails.
#include <gtest/gtest.h>
#include <linux/capability.h>  // lowering root's override of file modes
#include <sys/resource.h>      // RLIMIT_FSIZE: a write cut off part-way
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QDir>
#include <QLabel>
#include <QTimer>
#include <csignal>
#include <fstream>
#include <optional>
#include <sstream>

#include "model/catalogue.h"
#include "panels/settings_file.h"
#include "tests/support/form_fixture.h"
#include "tests/support/window_fixture.h"
#include "ui/radio_group.h"
#include "ui/track_bar.h"

namespace test {
namespace {

using Lines = std::vector<std::string>;
using Box = app::MessageBoxRequest;

std::string fileBytes(const char* path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

// The file as the save writes it: each line ends with CR LF.
std::string fileOf(const Lines& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

Lines settingsOf(const TForm1& window) {
  Lines values;
  for (int line = 0; line < kSettingsLineCount; ++line) {
    values.push_back(std::to_string(window.settingOf(line)));
  }
  return values;
}

void setControls(TForm1& window, const Lines& values) {
  for (int line = 0; line < kSettingsLineCount; ++line) {
    window.applySetting(line, std::stoi(values[line]));
  }
}

Box plainBox(const char* text) { return {kApplicationTitle, text}; }
Box question(const char* text) {
  return {kApplicationTitle, text, Box::Icon::Question, Box::Buttons::YesNo};
}

void expectBoxes(const std::vector<Box>& shown,
                 const std::vector<Box>& expected) {
  ASSERT_EQ(shown.size(), expected.size());
  for (size_t i = 0; i < shown.size(); ++i) {
    SCOPED_TRACE(expected[i].text.toStdString());
    EXPECT_EQ(shown[i].caption, expected[i].caption);
    EXPECT_EQ(shown[i].text, expected[i].text);
    EXPECT_EQ(shown[i].icon, expected[i].icon);
    EXPECT_EQ(shown[i].buttons, expected[i].buttons);
  }
}

// Every control away from its layout value, consistent with what the start
// makes of them: the detailed world, the card on (so the atmosphere may be
// on), a body other than the Sun (so the Sun option keeps Off).
const Lines kOwnSettings = {"7",    "0",   "1",  "1", "0",  "0", "-2500",
                            "4321", "500", "33", "0", "64", "0"};

// --- save, and the next start ---

TEST_F(FormTest, SaveWritesTheThirteenControlsAndTheNextStartRestoresThem) {
  TForm1& before = makeForm();
  setControls(before, kOwnSettings);
  before.ButtonSaveClick();
  EXPECT_EQ(fileBytes("Zentra.ini"), fileOf(kOwnSettings));
  EXPECT_EQ(before.IniMemo.lines(), kOwnSettings);
  expectBoxes(boxes->shown, {plainBox("Changes saved")});

  boxes->shown.clear();
  TForm1& after = makeForm();
  EXPECT_EQ(after.IniMemo.lines(), kOwnSettings);
  after.FormPaint();  // the engine start and the model reset
  ASSERT_TRUE(after.EngineReady);
  EXPECT_EQ(settingsOf(after), kOwnSettings);
  EXPECT_EQ(after.IniMemo.lines(), kOwnSettings);
  EXPECT_TRUE(boxes->shown.empty());  // True Worlds changed, nothing asked
}

TEST_F(FormTest, ValuesOutOfRangeAreClampedAtStartAndSavedClamped) {
  struct Line {
    const char* inFile;
    const char* saved;
  };
  const Line lines[] = {
      {"25", "20"},          // RGobj: past the last item, "Charon"
      {"7", "1"},            // RG3D
      {"-3", "-1"},          // RGGFX: nothing chosen
      {"1", "1"},            // RGSun
      {"1", "1"},            // RGAtmos
      {"2", "1"},            // RGObjectsVisible
      {"-20000", "-10000"},  // Angledist
      {"20000", "10000"},    // TrackSpeed
      {"1", "2"},            // ModelScale
      {"151", "150"},        // ZoomScale
      {"0", "0"},            // RGWorld
      {"101", "100"},        // RotateSpeed
      {"-5", "-1"},          // RGLight
  };
  Lines inFile, saved;
  for (const Line& line : lines) {
    inFile.push_back(line.inFile);
    saved.push_back(line.saved);
  }
  writeSettings(fileOf(inFile));
  TForm1& window = makeForm();
  window.FormPaint();
  ASSERT_TRUE(window.EngineReady);
  window.ButtonSaveClick();
  EXPECT_EQ(fileBytes("Zentra.ini"), fileOf(saved));
}

// --- reset ---

const Lines kResetLines = {"0", "1",    "0",  "0",  "1", "1",
                           "0", "1000", "75", "90", "1"};

TEST_F(FormTest, ResetGivesTheResetValuesAndKeepsTheSunWorldAndRotation) {
  writeSettings(fileOf(kOwnSettings));
  TForm1& window = makeForm();
  setControls(window, kOwnSettings);
  engine.clearLog();
  boxes->answer = app::BoxAnswer::Yes;
  window.Button8Click();

  expectBoxes(boxes->shown, {question("Reset all preferences?")});
  EXPECT_EQ(window.IniMemo.lines(), kResetLines);
  // RGSun, RGWorld and RotateSpeed keep theirs; RGLight is On.
  const Lines afterReset = {"0",    "1",  "0",  "1", "1",  "1", "0",
                            "1000", "75", "90", "0", "64", "0"};
  EXPECT_EQ(settingsOf(window), afterReset);
  EXPECT_EQ(window.panels.LightsOn, 1);
  EXPECT_EQ(fileBytes("Zentra.ini"), fileOf(kOwnSettings));  // not written
  // Each option changed ran its handler, and the list runs each once more.
  EXPECT_EQ(engine.callsTo("STATE_3D_card_use"),
            Lines(2, "STATE_3D_card_use(0)"));
  EXPECT_EQ(engine.callsTo("STATE_engine_set_resolution"),
            Lines(2, "STATE_engine_set_resolution(800,600,32)"));
  // The rotation speed's handler does not run.
  EXPECT_TRUE(engine.callsTo("STATE_object_set_physics_rotation").empty());

  boxes->answer = app::BoxAnswer::Ok;
  window.ButtonSaveClick();  // a save afterwards keeps the reset
  EXPECT_EQ(fileBytes("Zentra.ini"), fileOf(afterReset));
}

TEST_F(FormTest, ResetAnsweredOtherwiseThanYesChangesNothing) {
  for (app::BoxAnswer answer : {app::BoxAnswer::No, app::BoxAnswer::Ok}) {
    SCOPED_TRACE(static_cast<int>(answer));
    TForm1& window = makeForm();
    setControls(window, kOwnSettings);
    const Lines memo = window.IniMemo.lines();
    engine.clearLog();
    boxes->answer = answer;
    window.Button8Click();
    EXPECT_EQ(settingsOf(window), kOwnSettings);
    EXPECT_EQ(window.IniMemo.lines(), memo);
    EXPECT_TRUE(engine.log().empty());
  }
}

// --- failed saves ---

// The working folder turned read-only; for root too, by lowering its
// override of file modes for as long as the folder is so.
class ReadOnlyFolder {
 public:
  ReadOnlyFolder() : folder_(QDir::currentPath().toStdString()) {
    ::chmod(folder_.c_str(), 0555);
    if (::geteuid() == 0) setOverride(false);
  }
  ~ReadOnlyFolder() {
    if (::geteuid() == 0) setOverride(true);
    ::chmod(folder_.c_str(), 0755);
  }
  ReadOnlyFolder(const ReadOnlyFolder&) = delete;
  ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

 private:
  static void setOverride(bool on) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    ASSERT_EQ(::syscall(SYS_capget, &header, data), 0);
    const unsigned bit = 1u << CAP_DAC_OVERRIDE;
    data[0].effective = on ? data[0].effective | bit : data[0].effective & ~bit;
    ASSERT_EQ(::syscall(SYS_capset, &header, data), 0);
  }
  std::string folder_;
};

// Files stop growing past `bytes`: a write past it is cut short and the
// next one fails, as on a full disk.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &previous_);
    previousSignal_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = previous_;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previousSignal_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit previous_{};
  void (*previousSignal_)(int) = nullptr;
};

const Lines kOldFile = {"3",   "1",  "0",  "0", "1",  "1", "0",
                        "500", "75", "90", "1", "20", "1"};

TEST_F(FormTest, ASaveIntoAReadOnlyFolderReportsTheErrorAndKeepsTheOldFile) {
  writeSettings(fileOf(kOldFile));
  TForm1& window = makeForm();
  setControls(window, kOwnSettings);
  {
    const ReadOnlyFolder readOnly;
    window.ButtonSaveClick();
  }
  expectBoxes(boxes->shown, {plainBox("Error writing file")});
  EXPECT_EQ(fileBytes("Zentra.ini"), fileOf(kOldFile));
  EXPECT_EQ(window.IniMemo.lines(), kOwnSettings);  // the lines were appended
}

TEST_F(FormTest, ASaveCutOffAfterAPartialWriteLeavesTheOldFileWhole) {
  writeSettings(fileOf(kOldFile));
  TForm1& window = makeForm();
  setControls(window, kOwnSettings);
  ASSERT_GT(fileOf(kOwnSettings).size(), 10u);
  {
    const FileSizeLimit limit(10);
    window.ButtonSaveClick();
  }
  expectBoxes(boxes->shown, {plainBox("Error writing file")});
  EXPECT_EQ(fileBytes("Zentra.ini"), fileOf(kOldFile));
  // Nothing half-written is left beside it.
  EXPECT_EQ(QDir().entryList(QDir::Files | QDir::Hidden),
            QStringList{"Zentra.ini"});
}

// --- the world change ---

class WorldChangeTest : public FormTest {
 protected:
  // A started window over a saved file.
  TForm1& readyWindow() {
    writeSettings(fileOf(kOldFile));
    TForm1& window = makeForm();
    window.show();
    window.EngineReady = true;
    return window;
  }
};

TEST_F(WorldChangeTest, BeforeTheEngineIsReadyAChangeAsksAndSavesNothing) {
  TForm1& window = readyWindow();
  window.EngineReady = false;
  window.RGWorld->setItemIndex(0);
  EXPECT_EQ(window.RGWorld->itemIndex(), 0);
  EXPECT_TRUE(boxes->shown.empty());
  EXPECT_EQ(fileBytes("Zentra.ini"), fileOf(kOldFile));
}

TEST_F(WorldChangeTest, TheSelectedItemAgainAsksNothing) {
  TForm1& window = readyWindow();
  window.RGWorld->setItemIndex(1);
  EXPECT_TRUE(boxes->shown.empty());
}

TEST_F(WorldChangeTest, NoLeavesTheChoiceSelectedAndUnsavedUntilASave) {
  TForm1& window = readyWindow();
  const Lines memo = window.IniMemo.lines();
  boxes->answer = app::BoxAnswer::No;
  window.RGWorld->setItemIndex(0);
  expectBoxes(boxes->shown, {question("Save and restart Heliovex now?")});
  EXPECT_EQ(window.RGWorld->itemIndex(), 0);
  EXPECT_EQ(fileBytes("Zentra.ini"), fileOf(kOldFile));
  EXPECT_EQ(window.IniMemo.lines(), memo);
  EXPECT_EQ(window.RestartRequest, 0);
  EXPECT_TRUE(window.isVisible());
  EXPECT_TRUE(launcher->launches.empty());

  window.ButtonSaveClick();  // a later save stores it for the next start
  EXPECT_EQ(window.IniMemo.line(10), "0");
  EXPECT_EQ(fileBytes("Zentra.ini"), fileOf(window.IniMemo.lines()));
}

// A save that fails keeps the program open on the running world.
TEST_F(WorldChangeTest, YesSavesClosesAndRestartsOnlyWhenTheSaveWorks) {
  struct Case {
    bool readOnly;
    const char* report;
  };
  for (const Case& c :
       {Case{false, "Changes saved"}, Case{true, "Error writing file"}}) {
    SCOPED_TRACE(c.report);
    TForm1& window = readyWindow();
    boxes->shown.clear();
    launcher->launches.clear();
    std::vector<double> requestWhileBoxOpen;
    boxes->whileOpen = [&](const Box&) {
      requestWhileBoxOpen.push_back(window.RestartRequest);
    };
    boxes->answer = app::BoxAnswer::Yes;
    {
      std::optional<ReadOnlyFolder> readOnly;
      if (c.readOnly) readOnly.emplace();
      window.RGWorld->setItemIndex(0);
    }
    expectBoxes(boxes->shown, {question("Save and restart Heliovex now?"),
                               plainBox(c.report)});
    EXPECT_EQ(requestWhileBoxOpen, (std::vector<double>{0, 10}));
    EXPECT_EQ(window.isVisible(), c.readOnly);
    EXPECT_EQ(launcher->launches.size(), c.readOnly ? 0u : 1u);
    EXPECT_EQ(window.RestartRequest, 0);  // the close used it, or no close
    EXPECT_EQ(window.IniMemo.line(10), "0");
    EXPECT_EQ(fileBytes("Zentra.ini"),
              fileOf(c.readOnly ? kOldFile : settingsOf(window)));
  }
}

// --- the saved settings the model reset applies, with their failures and
// the options of the world ---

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

}  // namespace
}  // namespace test
