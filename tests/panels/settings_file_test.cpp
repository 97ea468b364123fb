// SPDX-License-Identifier: GPL-2.0-or-later
// The settings lines without a window: which lines count, the world they
// choose, what an unreadable file and a reset leave, and what a save writes.
#include "panels/settings_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Checks the settings functions by feeding them lines built in memory or a small file, then
// reading the result back, often through leadingValues as the common yardstick. Plain tests start
// from kSound and spoil one line at a time, so a changed result has a single cause. The tests that
// load a file run inside a temporary working directory, because loadSettings is given no path.
ui::SettingsLines linesOf(const std::vector<std::string>& texts) {
  ui::SettingsLines lines;
  for (const std::string& text : texts) lines.append(text);
  return lines;
}

const std::vector<std::string> kSound = {
    "3", "0", "1", "1", "0", "0", "-250", "20", "2", "150", "0", "100", "1"};

TEST(LeadingValues, StopAtTheFirstLineThatIsMissingOrNoInteger) {
  const struct {
    const char* why;
    std::vector<std::string> texts;
    size_t count;
  } cases[] = {
      {"all thirteen sound", kSound, 13},
      {"a fourteenth line is not read",
       [] {
         auto texts = kSound;
         texts.push_back("junk");
         return texts;
       }(),
       13},
      {"twelve lines", {kSound.begin(), kSound.end() - 1}, 12},
      {"line 5 is no integer",
       [] {
         auto texts = kSound;
         // std::stoi would take the 1 and ignore the rest; the reader is expected to refuse the
         // whole line.
         texts[5] = "1.5";
         return texts;
       }(),
       5},
      {"line 0 is blank",
       [] {
         auto texts = kSound;
         texts[0] = "";
         return texts;
       }(),
       0},
      {"no lines", {}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const std::vector<int32_t> values = leadingValues(linesOf(c.texts));
    // Fatal on a mismatch, because the loop below indexes values up to the expected count.
    ASSERT_EQ(values.size(), c.count);
    for (size_t line = 0; line < c.count; ++line) {
      EXPECT_EQ(values[line], std::stoi(kSound[line]));
    }
  }
}

TEST(DetailedWorldChosen, OnlyAZeroOnTheWorldLineChoosesIt) {
  const struct {
    const char* worldLine;
    bool detailed;
  } cases[] = {{"0", true}, {"1", false}, {"00", false}, {" 0", false}};
  // "00" and " 0" are zero as numbers yet must not choose the detailed world, so a numeric
  // comparison would fail here.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.worldLine);
    std::vector<std::string> texts = kSound;
    texts[kWorldLine] = c.worldLine;
    EXPECT_EQ(detailedWorldChosen(linesOf(texts)), c.detailed);
  }
  // Lines that end before the world line choose the small world.
  EXPECT_FALSE(detailedWorldChosen(linesOf({"0", "0", "0"})));
}

class SettingsFolder : public ::testing::Test {
 protected:
  SettingsFolder() : previous_(QDir::currentPath()) {
    QDir::setCurrent(folder_.path());
  }
  // The destructor body runs before the members are destroyed, so the process has left the folder
  // by the time QTemporaryDir removes it.
  ~SettingsFolder() override { QDir::setCurrent(previous_); }

 private:
  QTemporaryDir folder_;
  QString previous_;
};

TEST_F(SettingsFolder, AFileThatCannotBeReadLeavesTheFallbackOnTheSmallWorld) {
  // Loading must replace these lines: "left" in front would make leadingValues stop at 0.
  ui::SettingsLines lines = linesOf({"left", "over"});
  loadSettings(lines);
  const std::vector<int32_t> values = leadingValues(lines);
  ASSERT_EQ(values.size(), kFallbackLines.size());
  EXPECT_EQ(values[kOrbitSpeedLine], 1000);
  EXPECT_EQ(values[kModelScaleLine], 75);
  EXPECT_FALSE(detailedWorldChosen(lines));
}

TEST_F(SettingsFolder, AReadableFileGivesItsOwnLines) {
  // The temporary stream closes at the end of this statement, so the bytes are in the file before
  // loadSettings opens it. Binary mode keeps each \r\n as written.
  std::ofstream(kSettingsFile, std::ios::binary) << "7\r\n0\r\nx\r\n";
  ui::SettingsLines lines;
  loadSettings(lines);
  EXPECT_EQ(lines.lines(), (std::vector<std::string>{"7", "0", "x"}));
}

TEST(WriteResetLines, LeavesTheFallbackUpToTheWorldLineAndNoRotation) {
  ui::SettingsLines lines = linesOf(kSound);
  writeResetLines(lines);
  ASSERT_EQ(lines.count(), kWorldLine + 1);
  for (int line = 0; line <= kWorldLine; ++line) {
    EXPECT_EQ(lines.line(line), kFallbackLines[line]);
  }
  // Every line whose control the reset sets holds a value for it.
  const std::vector<int32_t> values = leadingValues(lines);
  for (SettingsLine line : kResetAppliedLines) {
    EXPECT_LT(size_t(line), values.size());
  }
}

TEST(WriteValues, WritesALineAValueThatReadsBackTheSame) {
  std::array<int32_t, kSettingsLineCount> values;
  for (int line = 0; line < kSettingsLineCount; ++line) {
    values[line] = (line - 6) * 1000;
  }
  // Written as a subtraction because 2147483648 does not fit a 32-bit int.
  values[kObjectLine] = -2147483647 - 1;
  ui::SettingsLines lines = linesOf({"old"});
  writeValues(lines, values);
  EXPECT_EQ(lines.line(kObjectLine), "-2147483648");
  const std::vector<int32_t> read = leadingValues(lines);
  EXPECT_EQ(read, std::vector<int32_t>(values.begin(), values.end()));
}

}  // namespace
