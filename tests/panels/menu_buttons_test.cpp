// SPDX-License-Identifier: GPL-2.0-or-later
// The menu's toggle captions without a window.
#include "panels/menu_buttons.h"

#include <gtest/gtest.h>

namespace {

TEST(ToggleCaption, NamesTheStateInCapitals) {
  EXPECT_EQ(panels::toggleCaption("Preferences", true), "Preferences ON / off");
  EXPECT_EQ(panels::toggleCaption("Freeze All", false), "Freeze All on / OFF");
}

}  // namespace
