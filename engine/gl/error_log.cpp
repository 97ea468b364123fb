// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/gl/error_log.h"

#include <fcntl.h>     // Required for: open, O_NONBLOCK
#include <sys/stat.h>  // Required for: stat, fstat
#include <unistd.h>    // Required for: write, close, getcwd

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <optional>

namespace engine::gl {
namespace {

constexpr std::size_t kMaxPartLength = 300;
constexpr char kLogName[] = "error.log";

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

// Appends `text` to error.log; the reason when it cannot. Only a regular
// file (or a link to one) is written: a FIFO, a device or a folder of that
// name is not opened, and opening never waits.
std::optional<std::string> appendToLog(const std::string& text) {
  struct stat info {};
  if (::stat(kLogName, &info) == 0 && !S_ISREG(info.st_mode)) {
    return "it is not a regular file";
  }
  const int fd = ::open(
      kLogName, O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return std::strerror(errno);
  std::optional<std::string> failure;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    failure = "it is not a regular file";
  } else if (::write(fd, text.data(), text.size()) != ssize_t(text.size())) {
    failure = std::strerror(errno);
  }
  if (::close(fd) != 0 && !failure) failure = std::strerror(errno);
  return failure;
}

std::string logPath() {
  char folder[PATH_MAX];
  if (::getcwd(folder, sizeof folder) == nullptr) return kLogName;
  return std::string(folder) + "/" + kLogName;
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
  if (const auto failure = appendToLog(line + "\n")) {
    std::fprintf(stderr, "Heliovex: %s cannot be written (%s); %s\n",
                 logPath().c_str(), failure->c_str(), line.c_str());
  }
}

}  // namespace engine::gl
