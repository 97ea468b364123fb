// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/command_line.h"

#include <array>
#include <string_view>

namespace app {
namespace {

// Checks the arguments from left to right before the program starts, and stops at the first one
// that settles the outcome: help or version text on one stream, or a complaint with the usage on
// the other. Qt options are looked up in a fixed table, only to tell whether they are known and
// whether the next argument is their value. The argument vector is left as it was, and no state is
// kept between calls.
constexpr char kUsage[] =
    "Usage: heliovex [OPTION]...\n"
    "Shows an animated 3D model of the solar system in a full-screen window.\n"
    "\n"
    "  -h, --help     show this help and exit\n"
    "  -v, --version  show the version and exit\n"
    "\n"
    "Qt's own options, such as -platform, -display and -style, are accepted.\n"
    "\n"
    "Keys: F11 switches between full screen and a window, Escape leaves full\n"
    "screen, Ctrl+S or Print saves a picture of the view, Ctrl+Q quits.\n"
    "The settings and error.log are kept in the folder the program runs in;\n"
    "the heliovex launcher runs it in $XDG_DATA_HOME/heliovex.\n"
    "See heliovex(1) for more.\n";

constexpr char kVersion[] =
    "Heliovex " HELIOVEX_VERSION
    "\n"
    "Copyright (C) 2026 The Heliovex developers\n"
    "License GPL-2.0-or-later: GNU GPL version 2 or later\n"
    "<https://www.gnu.org/licenses/old-licenses/gpl-2.0.html>.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

// The options QGuiApplication and QApplication take out of the command line
// themselves, with one dash or two.
struct QtOption {
  std::string_view name;
  // Also decides whether the scan skips the next argument: with false here, the value in "-style
  // fusion" would be refused as an unexpected argument.
  bool takesValue;
};
constexpr std::array kQtOptions{
    QtOption{"platform", true},        QtOption{"platformpluginpath", true},
    QtOption{"platformtheme", true},   QtOption{"plugin", true},
    QtOption{"display", true},         QtOption{"geometry", true},
    QtOption{"qwindowgeometry", true}, QtOption{"qwindowicon", true},
    QtOption{"qwindowtitle", true},    QtOption{"session", true},
    QtOption{"style", true},           QtOption{"stylesheet", true},
    QtOption{"reverse", false},        QtOption{"widgetcount", false},
    QtOption{"nograb", false},         QtOption{"dograb", false},
    QtOption{"sync", false},
};

// The Qt option `argument` names, or nullptr; "-style=fusion" carries its
// value itself.
const QtOption* qtOption(std::string_view argument, bool& valueAttached) {
  argument.remove_prefix(argument.starts_with("--") ? 2 : 1);
  const size_t equals = argument.find('=');
  valueAttached = equals != std::string_view::npos;
  const std::string_view name = argument.substr(0, equals);
  for (const QtOption& option : kQtOptions) {
    // A flag with a value attached does not match, so "-sync=1" is reported as unknown, while
    // "-style=fusion" splits at index 5 into the name "style" and matches.
    if (option.name == name && (option.takesValue || !valueAttached)) {
      return &option;
    }
  }
  return nullptr;
}

int mistake(std::FILE* err, const char* what, std::string_view argument) {
  // The view carries its own length, so the precision bounds what is printed instead of a
  // terminating null.
  std::fprintf(err, "heliovex: %s '%.*s'\n", what, int(argument.size()),
               argument.data());
  std::fputs(kUsage, err);
  return 2;
}

}  // namespace

std::optional<int> answerCommandLine(int argc, const char* const* argv,
                                     std::FILE* out, std::FILE* err) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "-h" || argument == "--help") {
      std::fputs(kUsage, out);
      return 0;
    }
    if (argument == "-v" || argument == "--version") {
      std::fputs(kVersion, out);
      return 0;
    }
    // A lone "-" or "--" is refused here, so qtOption always has a dash to strip and a character
    // left after it.
    if (!argument.starts_with('-') || argument == "-" || argument == "--") {
      return mistake(err, "unexpected argument", argument);
    }
    bool valueAttached = false;
    const QtOption* option = qtOption(argument, valueAttached);
    if (option == nullptr) return mistake(err, "unknown option", argument);
    if (option->takesValue && !valueAttached) {
      if (i + 1 >= argc)
        return mistake(err, "a value is missing after", argument);
      // The value is skipped unread: in "-style --help" the second word is the style's value and
      // no help is shown.
      ++i;
    }
  }
  return std::nullopt;
}

}  // namespace app
