// SPDX-License-Identifier: GPL-2.0-or-later
// What the world tests share: where the build put the worlds and pictures,
// a temporary folder, reading a world's glTF, and running the generator.
#pragma once

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace worldtest {

using Json = nlohmann::json;
namespace fs = std::filesystem;

// Set by tests/world/CMakeLists.txt.
inline const fs::path kRuntimeFolder = HELIOVEX_TEST_RUNTIME_DIR;
inline const fs::path kPicturesFolder = HELIOVEX_TEST_PICTURES_DIR;
inline const std::string kGenerator = HELIOVEX_TEST_WORLDGEN;
inline const std::string kMapRoot = HELIOVEX_TEST_MAP_ROOT;

inline constexpr const char* kWorlds[] = {"Heliovex.wld", "Heliovexsmall.wld"};

// A fresh empty folder, removed with everything in it at the end.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

Json readWorld(const fs::path& file);

// The one node whose name equals `name` ignoring letter case, or nullptr
// when there is none or more than one.
const Json* nodeNamed(const Json& world, std::string_view name);

// The largest distance of a node's mesh from its origin, from the bounds
// of its POSITION accessor and the node's scale.
double meshRadius(const Json& world, const Json& node);

// The vertex count of a node's mesh.
int vertexCount(const Json& world, const Json& node);

// The image file of a node's material: its base colour map, or with
// `emissive` its emissive map; empty when it has none.
std::string mapOf(const Json& world, const Json& node, bool emissive = false);

struct Run {
  int exitCode;
  std::string errors;  // what it wrote to the standard error
};
Run runGenerator(const std::vector<std::string>& arguments);

// Every file below `folder`, by its path relative to it, with its bytes.
std::map<std::string, std::string> filesBelow(const fs::path& folder);

std::string readBytes(const fs::path& file);

}  // namespace worldtest
