// SPDX-License-Identifier: GPL-2.0-or-later
// The program's command line, read before any window exists: --help and
// --version answer and end the program, an option it does not know ends it
// with the usage on the error stream. Qt's own options pass through to the
// application object.
#pragma once

#include <cstdio>
#include <optional>

namespace app {

// The exit status when the command line ends the program (0 for --help and
// --version, 2 for a mistake), or nothing when the program should start.
std::optional<int> answerCommandLine(int argc, const char* const* argv,
                                     std::FILE* out, std::FILE* err);

}  // namespace app
