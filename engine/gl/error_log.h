// "error.log" in the working directory: one line per failed world load.
#pragma once

#include <string>

namespace engine::gl {

// Appends "<file>: <element>: <reason>" as one line.
void appendErrorLog(const std::string& file, const std::string& element,
                    const std::string& reason);

}  // namespace engine::gl
