// SPDX-License-Identifier: GPL-2.0-or-later
// Flags that the panel buttons and display options set.
#pragma once

#include <cstdint>

struct PanelState {
  int32_t Frozen = 0;     // Freeze All: 1 stops the orbits, banks the camera
  int32_t LightsOn = 0;   // Light and Shadow
  int32_t FactIndex = 0;  // the next general fact to show
};
