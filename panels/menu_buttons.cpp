// SPDX-License-Identifier: GPL-2.0-or-later
#include "panels/menu_buttons.h"

namespace panels {

// Appends the state to a copy of the name, capitals marking it.
std::string toggleCaption(std::string_view what, bool on) {
  return std::string(what) + (on ? " ON / off" : " on / OFF");
}

}  // namespace panels
