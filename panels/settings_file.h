// SPDX-License-Identifier: GPL-2.0-or-later
// The settings file: thirteen lines, one decimal integer each, copies of the
// preference controls' selections and positions. What the lines hold when
// the file cannot be read, after a reset of the preferences and after a
// save; the window (settings_file_form.cpp) gives them to its controls.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "ui/settings_lines.h"

inline constexpr char kSettingsFile[] = "Zentra.ini";

// The line of each setting, in the file's order.
enum SettingsLine : int {
  kObjectLine,          // RGobj
  kCardLine,            // RG3D
  kResolutionLine,      // RGGFX
  kSunLine,             // RGSun
  kAtmosphereLine,      // RGAtmos
  kObjectsVisibleLine,  // RGObjectsVisible
  kHeightLine,          // Angledist
  kOrbitSpeedLine,      // TrackSpeed
  kModelScaleLine,      // ModelScale
  kZoomLine,            // ZoomScale
  kWorldLine,           // RGWorld: "0" the detailed world
  kRotationLine,        // RotateSpeed
  kLightLine,           // RGLight
  kSettingsLineCount
};

// What stands in for a file that cannot be read: lines 0 to 11.
inline constexpr std::array<const char*, 12> kFallbackLines = {
    "0", "1", "0", "0", "1", "1", "0", "1000", "75", "90", "1", "20"};

// "Reset All Preferences" gives lines 0 to 10 the fallback values, but sets
// only these lines' controls: the Sun and True Worlds keep their state, as
// does the rotation speed, whose line the reset leaves out.
inline constexpr SettingsLine kResetAppliedLines[] = {
    kObjectLine,     kCardLine,           kResolutionLine,
    kAtmosphereLine, kObjectsVisibleLine, kHeightLine,
    kOrbitSpeedLine, kModelScaleLine,     kZoomLine};
// The reset lines hold nothing for Light and Shadow. It gets "On (Fast
// Comp.)", the choice a first start (no settings file, the small world)
// gives it: with the small world running the option is locked, and a reset
// to Off would leave the phases hidden until the next start.
inline constexpr int32_t kResetLightChoice = 0;

// True when the lines choose the detailed world ("True Worlds" On).
bool detailedWorldChosen(const ui::SettingsLines& lines);

// Replaces the lines with the file's; a file that cannot be read leaves the
// fallback lines.
void loadSettings(ui::SettingsLines& lines);

// Appends the fallback lines to whatever the lines hold.
void appendFallbackLines(ui::SettingsLines& lines);

// The values of the lines from the first on, up to the first line that is
// missing or no integer; all thirteen when the lines are sound.
std::vector<int32_t> leadingValues(const ui::SettingsLines& lines);

// The lines "Reset All Preferences" leaves: the fallback values of lines
// 0 to 10.
void writeResetLines(ui::SettingsLines& lines);

// The lines a save writes: one value a line, in the file's order.
void writeValues(ui::SettingsLines& lines,
                 const std::array<int32_t, kSettingsLineCount>& values);
