// SPDX-License-Identifier: GPL-2.0-or-later
// The application object, made only where a window can be shown.
#pragma once

#include <QApplication>
#include <memory>

namespace app {

// Without an X or Wayland display to reach, prints one line saying so on
// stderr and ends the program with status 1 (not the toolkit's abort).
std::unique_ptr<QApplication> startApplication(int& argc, char** argv);

}  // namespace app
