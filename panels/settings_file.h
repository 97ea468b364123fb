// The settings file: thirteen lines, one decimal integer each, copies of the
// preference controls' selections and positions.
#pragma once

#include <array>
#include <cstdint>

#include "ui/settings_lines.h"

class TForm1;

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

// True when the lines choose the detailed world ("True Worlds" On).
inline bool detailedWorldChosen(const ui::SettingsLines& lines) {
  return lines.line(kWorldLine) == "0";
}

// The current value of the control that settings line `line` copies: a
// radio group's selection or a track bar's position.
int32_t settingOf(const TForm1& window, int line);

// Gives `value` to the control of settings line `line`, as code sets a
// control: both clamp it into range, a radio group runs its click handler
// when its selection changes, a track bar runs no handler.
void applySetting(TForm1& window, int line, int32_t value);
