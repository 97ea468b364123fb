// SPDX-License-Identifier: GPL-2.0-or-later
// Small glTF worlds written by the tests themselves: spheres, a flat ring,
// point lights and a camera, with the conventions of the program's worlds
// (named nodes, "extras" flags, KHR_lights_punctual, alpha BLEND shells).
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace test {

struct Rgba {
  float r = 0, g = 0, b = 0, a = 1;
};

struct Body {
  std::string name{};
  std::array<double, 3> location{0, 0, 0};
  double radius = 1;
  Rgba color{1, 1, 1};
  bool blend = false;   // a see-through shell
  bool unlit = false;   // KHR_materials_unlit
  bool ring = false;    // a flat ring in its xy plane, radii 1.2 to 2.0
  bool square = false;  // a flat square in its xy plane, 2 across
  bool background = false;
  bool billboard = false;    // turned to face the camera, added on top
  bool atmosphere = false;   // a pale blue rim glow
  bool point = false;        // a point of light on its +y axis, `color` bright
  const char* texture = "";  // an image file in the bitmap folder
};

// A folder of its own holding the world file and its "Bitmaps" folder; the
// tests also make it the working directory while they run, for error.log.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path bitmaps() const { return path_ / "Bitmaps"; }

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;
};

class TestWorld {
 public:
  TestWorld& body(const Body& body);
  TestWorld& light(const std::string& name, std::array<double, 3> at);
  TestWorld& camera(const std::string& name, std::array<double, 3> at);

  using Edit = std::function<void(nlohmann::json&)>;
  // Writes the world as `name` in `folder`, its buffer "world.bin" beside
  // it; `edit` may change the glTF document (the buffer is written).
  std::filesystem::path write(const std::filesystem::path& folder,
                              const std::string& name = "world.wld",
                              const Edit& edit = {}) const;

 private:
  std::vector<Body> bodies_;
  std::vector<std::pair<std::string, std::array<double, 3>>> lights_;
  std::vector<std::pair<std::string, std::array<double, 3>>> cameras_;
};

// A width x height PNG of one colour, or of the given pixels: RGBA, or as
// many channels a pixel as `channels` says (1 grey, 2 grey and alpha).
void writePng(const std::filesystem::path& file, int width, int height,
              Rgba color);
void writePngPixels(const std::filesystem::path& file, int width, int height,
                    const std::vector<uint8_t>& pixels, int channels = 4);
std::string readText(const std::filesystem::path& file);

}  // namespace test
