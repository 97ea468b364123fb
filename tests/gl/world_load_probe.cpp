// SPDX-License-Identifier: GPL-2.0-or-later
// Loads "world.wld" of the working directory with its "Bitmaps" folder, in
// a process of its own, and prints its peak resident memory in megabytes
// (from /proc) and the outcome: "loaded, <n> pictures" or the error.log line.
#include <cstdio>
#include <fstream>
#include <string>

#include "engine/gl/error_log.h"
#include "engine/gl/world_loader.h"

namespace {

unsigned long long peakResidentMegabytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with("VmHWM:")) return std::stoull(line.substr(6)) / 1024;
  }
  return 0;
}

}  // namespace

int main() {
  engine::gl::World world;
  const auto error = engine::gl::loadWorldFile("world.wld", "Bitmaps", world);
  const std::string outcome =
      error
          ? engine::gl::errorLogLine("world.wld", error->element, error->reason)
          : "loaded, " + std::to_string(world.images.size()) + " pictures";
  std::printf("%llu %s\n", peakResidentMegabytes(), outcome.c_str());
  return 0;
}
