// SPDX-License-Identifier: GPL-2.0-or-later
// The short description of each body that the info box shows under its name.
#pragma once

#include <cstdint>
#include <string_view>

namespace view {

// The description of body 0..19 (plain English, one short paragraph).
std::string_view describeBody(int32_t body);

}  // namespace view
