// SPDX-License-Identifier: GPL-2.0-or-later
// A started main window on the recording engine: the engine start and the
// model reset of its first paint, and the calls each of them made.
#pragma once

#include <string>
#include <vector>

#include "tests/support/form_fixture.h"

namespace test {

// The handles a started window's objects have on the recording engine: the
// camera comes first (the engine start looks it up), then the bodies in the
// reset's fetch order, then the ring and the cloud shells.
constexpr int32_t kCamera = 1;
constexpr int32_t kBigSun = 12;

class WindowTest : public FormTest {
 protected:
  // The window after its first paint, with "Zentra.ini" as written before.
  TForm1& startWindow();
  // The engine calls after the engine start: the reset's and later ones.
  std::vector<std::string> callsAfterStart() const;
  // The 46 calls of the spin block (each object looked up, then spun) at
  // `rate`, as the log writes SpinSpeed.
  std::vector<std::string> spinCalls(const std::string& rate);
};

// The text of a settings file: each line followed by CR LF.
std::string settingsText(const std::vector<std::string>& lines);

}  // namespace test
