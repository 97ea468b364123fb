// SPDX-License-Identifier: GPL-2.0-or-later
#include "panels/settings_file.h"

#include <optional>
#include <string>

// Fills and reads the settings lines. A reset and a save build them anew, a load falls back on the
// constants, and only the load touches the file. The world test compares text exactly, so "00"
// counts as the small world.
bool detailedWorldChosen(const ui::SettingsLines& lines) {
  return lines.line(kWorldLine) == "0";
}

void loadSettings(ui::SettingsLines& lines) {
  if (lines.loadFromFile(kSettingsFile) ==
      ui::SettingsLines::LoadResult::Loaded) {
    return;
  }
  appendFallbackLines(lines);
}

void appendFallbackLines(ui::SettingsLines& lines) {
  for (const char* line : kFallbackLines) lines.append(line);
}

std::vector<int32_t> leadingValues(const ui::SettingsLines& lines) {
  std::vector<int32_t> values;
  for (int line = 0; line < kSettingsLineCount; ++line) {
    const std::optional<int32_t> value = ui::toInteger(lines.line(line));
    // Stops instead of skipping, so an index into the result stays the line's number: "0", "1",
    // "x", "5" gives {0, 1}.
    if (!value) break;
    values.push_back(*value);
  }
  return values;
}

void writeResetLines(ui::SettingsLines& lines) {
  lines.clear();
  for (int line = 0; line <= kWorldLine; ++line) {
    lines.append(kFallbackLines[line]);
  }
}

void writeValues(ui::SettingsLines& lines,
                 const std::array<int32_t, kSettingsLineCount>& values) {
  lines.clear();
  for (int32_t value : values) lines.append(std::to_string(value));
}
