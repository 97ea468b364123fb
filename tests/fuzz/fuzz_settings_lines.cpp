// SPDX-License-Identifier: GPL-2.0-or-later
// Feeds arbitrary bytes through the settings file's reading: splitting into
// lines and converting each line. Nothing may crash, no line keeps a line
// end, and only a sign followed by digits converts.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "ui/settings_lines.h"

namespace {

bool isSignedDigits(std::string_view text) {
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    text.remove_prefix(1);
  }
  return !text.empty() &&
         text.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const std::string& line : ui::splitLines(text)) {
    if (line.find_first_of("\r\n") != std::string::npos) std::abort();
    if (ui::toInteger(line) && !isSignedDigits(line)) std::abort();
  }
  return 0;
}
