// Saving the settings, applying them at the next start, resetting them and
// changing the world, with the file's fate when a save fails.
#include "panels/settings_file.h"

#include <gtest/gtest.h>
#include <linux/capability.h>  // lowering root's override of file modes
#include <sys/resource.h>      // RLIMIT_FSIZE: a write cut off part-way
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QDir>
#include <csignal>
#include <fstream>
#include <optional>
#include <sstream>

#include "tests/support/form_fixture.h"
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

}  // namespace
}  // namespace test
