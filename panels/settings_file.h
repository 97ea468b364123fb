// The settings file: thirteen lines, one decimal integer each, copies of the
// preference controls' selections and positions.
#pragma once

#include <array>
#include <cstdint>

class TForm1;

inline constexpr char kSettingsFile[] = "Zentra.ini";
inline constexpr int kSettingsLineCount = 13;

// What stands in for a file that cannot be read: lines 0 to 11.
inline constexpr std::array<const char*, 12> kFallbackLines = {
    "0", "1", "0", "0", "1", "1", "0", "1000", "75", "90", "1", "20"};

// The current value of the control that settings line `line` copies: a
// radio group's selection or a track bar's position.
int32_t settingOf(const TForm1& window, int line);

// Gives `value` to the control of settings line `line`, as code sets a
// control: both clamp it into range, a radio group runs its click handler
// when its selection changes, a track bar runs no handler.
void applySetting(TForm1& window, int line, int32_t value);
