// SPDX-License-Identifier: GPL-2.0-or-later
#include "tests/world/world_test_support.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace worldtest {

namespace {

// The size check comes first because std::equal reads as many characters from `b` as `a` holds.
bool sameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // The cast keeps bytes above 127 from reaching tolower as negative values, which it
           // does not accept.
           return std::tolower(uint8_t(x)) == std::tolower(uint8_t(y));
         });
}

// Wraps an argument for the shell, which takes everything between single quotes literally. A quote
// inside closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string quoted(const std::string& argument) {
  std::string out = "'";
  for (char c : argument)
    out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// Looks at the mesh's first primitive alone, so the radius, vertex count and map found through it
// ignore later ones.
const Json& primitiveOf(const Json& world, const Json& node) {
  return world["meshes"][node["mesh"].get<size_t>()]["primitives"][0];
}

}  // namespace

TempFolder::TempFolder() {
  std::string pattern =
      (fs::temp_directory_path() / "heliovex-world-XXXXXX").string();
  // mkdtemp writes the chosen name over the X's in place, so `pattern` holds the real path
  // afterwards.
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("no temporary folder");
  }
  path_ = pattern;
}

TempFolder::~TempFolder() {
  // With an error code remove_all reports failure without throwing a filesystem error out of the
  // destructor.
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

std::string readBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

Json readWorld(const fs::path& file) { return Json::parse(readBytes(file)); }

const Json* nodeNamed(const Json& world, std::string_view name) {
  const Json* found = nullptr;
  for (const Json& node : world["nodes"]) {
    if (!sameIgnoringCase(node.value("name", ""), name)) continue;
    // A second match makes the name ambiguous, so the search gives up instead of returning the
    // first.
    if (found) return nullptr;
    found = &node;
  }
  return found;
}

double meshRadius(const Json& world, const Json& node) {
  const Json& accessor =
      world["accessors"]
           [primitiveOf(world, node)["attributes"]["POSITION"].get<size_t>()];
  double radius = 0;
  // Takes the largest absolute coordinate on a single axis, not the distance to a corner of the
  // box: bounds from -3 to 2 give 3.
  for (const char* bound : {"min", "max"}) {
    for (const Json& value : accessor[bound]) {
      radius = std::max(radius, std::abs(value.get<double>()));
    }
  }
  double scale = 1;
  if (node.contains("scale")) {
    // Starts from 0 so that a scale below 1 can shrink the radius; starting from 1 would hide it.
    scale = 0;
    for (const Json& factor : node["scale"]) {
      scale = std::max(scale, std::abs(factor.get<double>()));
    }
  }
  return radius * scale;
}

int vertexCount(const Json& world, const Json& node) {
  const size_t position =
      primitiveOf(world, node)["attributes"]["POSITION"].get<size_t>();
  return world["accessors"][position]["count"].get<int>();
}

std::string mapOf(const Json& world, const Json& node, bool emissive) {
  const Json& material =
      world["materials"][primitiveOf(world, node)["material"].get<size_t>()];
  // Stays null only when an emissive map is asked for and the material has none.
  const Json* texture = nullptr;
  if (emissive && material.contains("emissiveTexture")) {
    texture = &material["emissiveTexture"];
  } else if (!emissive) {
    texture = &material["pbrMetallicRoughness"]["baseColorTexture"];
  }
  if (!texture) return "";
  // A texture reference leads to the image in two steps: its index picks a texture, whose source
  // picks the image.
  const Json& source =
      world["textures"][(*texture)["index"].get<size_t>()]["source"];
  return world["images"][source.get<size_t>()]["uri"].get<std::string>();
}

Run runGenerator(const std::vector<std::string>& arguments) {
  const TempFolder scratch;
  const fs::path errors = scratch.path() / "errors.txt";
  std::string command = quoted(kGenerator);
  for (const std::string& argument : arguments)
    command += " " + quoted(argument);
  command += " 2>" + quoted(errors.string());
  const int status = std::system(command.c_str());
  // The errors are read into the result before `scratch` is destroyed and its folder removed. -1
  // stands for a shell that did not exit normally.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readBytes(errors)};
}

std::map<std::string, std::string> filesBelow(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    // Folders get no entry of their own, so an empty one leaves no trace in the map.
    if (entry.is_regular_file()) {
      files[fs::relative(entry.path(), folder).string()] =
          readBytes(entry.path());
    }
  }
  return files;
}

}  // namespace worldtest
