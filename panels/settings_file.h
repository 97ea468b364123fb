// The settings file: thirteen lines, one decimal integer each, copies of the
// preference controls' selections and positions.
#pragma once

#include <array>

inline constexpr char kSettingsFile[] = "Zentra.ini";

// What stands in for a file that cannot be read: lines 0 to 11.
inline constexpr std::array<const char*, 12> kFallbackLines = {
    "0", "1", "0", "0", "1", "1", "0", "1000", "75", "90", "1", "20"};
