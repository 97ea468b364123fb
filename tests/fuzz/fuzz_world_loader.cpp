// SPDX-License-Identifier: GPL-2.0-or-later
// Loads arbitrary bytes as a world file. A load either succeeds or names
// what failed; it never crashes, hangs or reads outside the bitmap folder.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>  // Required for: getpid

#include "engine/gl/world_loader.h"

namespace {

const std::filesystem::path& scratchFolder() {
  static const std::filesystem::path folder = [] {
    auto path = std::filesystem::temp_directory_path() /
                ("heliovex-fuzz-world-" + std::to_string(::getpid()));
    std::filesystem::create_directories(path / "Bitmaps");
    return path;
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto file = scratchFolder() / "fuzz.wld";
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data),
              static_cast<std::streamsize>(size));
  }
  engine::gl::World world;
  const auto error = engine::gl::loadWorldFile(
      file.string(), (scratchFolder() / "Bitmaps").string(), world);
  if (error && error->reason.empty()) std::abort();  // a failure says why
  return 0;
}
