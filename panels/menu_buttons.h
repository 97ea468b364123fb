// SPDX-License-Identifier: GPL-2.0-or-later
// The menu's toggle buttons: each decides by the state of what it toggles,
// never by its caption, and writes the caption that names that state.
#pragma once

#include <string>
#include <string_view>

namespace panels {

// The state in capitals: "Preferences ON / off" while the preferences show,
// "Preferences on / OFF" while they do not.
std::string toggleCaption(std::string_view what, bool on);

}  // namespace panels
