// SPDX-License-Identifier: GPL-2.0-or-later
// "error.log" in the working directory: one line per failed world load.
#pragma once

#include <string>

namespace engine::gl {

// The line "<file>: <element>: <reason>". Parsers quote what they read in
// their reasons, so each part is kept to one line and cut to a length a
// person can read.
std::string errorLogLine(const std::string& file, const std::string& element,
                         const std::string& reason);

// Appends errorLogLine(file, element, reason) to error.log.
void appendErrorLog(const std::string& file, const std::string& element,
                    const std::string& reason);

}  // namespace engine::gl
