#include "engine/gl/error_log.h"

#include <algorithm>
#include <cstdio>

namespace engine::gl {
namespace {

constexpr std::size_t kMaxPartLength = 300;

// Line ends become blanks, and a long part ends in "..." at its limit.
std::string readablePart(std::string part) {
  std::replace_if(
      part.begin(), part.end(), [](char c) { return c == '\n' || c == '\r'; },
      ' ');
  if (part.size() > kMaxPartLength) {
    part.resize(kMaxPartLength - 3);
    part += "...";
  }
  return part;
}

}  // namespace

std::string errorLogLine(const std::string& file, const std::string& element,
                         const std::string& reason) {
  return readablePart(file) + ": " + readablePart(element) + ": " +
         readablePart(reason);
}

void appendErrorLog(const std::string& file, const std::string& element,
                    const std::string& reason) {
  const std::string line = errorLogLine(file, element, reason);
  std::FILE* log = std::fopen("error.log", "a");
  if (log == nullptr) {
    std::fprintf(stderr, "error.log cannot be written; %s\n", line.c_str());
    return;
  }
  std::fprintf(log, "%s\n", line.c_str());
  std::fclose(log);
}

}  // namespace engine::gl
