// SPDX-License-Identifier: GPL-2.0-or-later
#include "tests/gl/test_world.h"

#include <stb/stb_image_write.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace test {
namespace {

using Json = nlohmann::json;
constexpr double kPi = 3.14159265358979323846;
// With kStacks this makes 49 x 25 = 1225 sphere vertices and 48 x 24 x 6 = 6912 indices. The
// loader tests cut a vertex count to 10 or raise it to 100000 and need the real count to lie
// between the two.
constexpr int kSlices = 48;
constexpr int kStacks = 24;
constexpr int kRingSegments = 64;

// Interleaved position, normal, texture coordinate.
struct Geometry {
  // Eight floats a vertex; addGeometry's count, offsets and stride are built on that, so a new
  // attribute has to change them too.
  std::vector<float> vertices;
  std::vector<uint32_t> indices;
};

// Rows run from the pole at +z to the one at -z. The last column repeats the first one's position
// with texture coordinate 1 instead of 0, so a map closes at the seam without running backwards
// over the last slice.
Geometry unitSphere() {
  Geometry sphere;
  for (int i = 0; i <= kStacks; ++i) {
    const double phi = kPi * i / kStacks;
    // The seam's and the poles' corners lie exactly where their neighbours'
    // do, so the sphere closes without a crack.
    const double around = i == 0 || i == kStacks ? 0 : std::sin(phi);
    for (int j = 0; j <= kSlices; ++j) {
      const double theta = j == kSlices ? 0 : 2 * kPi * j / kSlices;
      const float x = float(around * std::cos(theta));
      const float y = float(around * std::sin(theta));
      const float z = float(std::cos(phi));
      sphere.vertices.insert(
          sphere.vertices.end(),
          {x, y, z, x, y, z, float(j) / kSlices, float(i) / kStacks});
    }
  }
  for (int i = 0; i < kStacks; ++i) {
    for (int j = 0; j < kSlices; ++j) {
      // A row holds kSlices + 1 vertices, so b lies straight below a: for i = 1, j = 2, a is 51
      // and b is 100. Both triangles run counter-clockwise seen from outside. In the two pole rows
      // one triangle of the pair has no area, as two of its corners meet at the pole.
      const uint32_t a = i * (kSlices + 1) + j, b = a + kSlices + 1;
      sphere.indices.insert(sphere.indices.end(),
                            {a, b, b + 1, a, b + 1, a + 1});
    }
  }
  return sphere;
}

// Vertices come in pairs, inner edge then outer edge. The map's u runs across the band, 0 at
// radius 1.2 and 1 at 2.0, and its v once around.
Geometry flatRing() {
  Geometry ring;
  for (int j = 0; j <= kRingSegments; ++j) {
    const double theta = 2 * kPi * j / kRingSegments;
    for (const double radius : {1.2, 2.0}) {
      ring.vertices.insert(
          ring.vertices.end(),
          {float(radius * std::cos(theta)), float(radius * std::sin(theta)), 0,
           0, 0, 1, float(radius - 1.2) / 0.8f, float(j) / kRingSegments});
    }
  }
  for (uint32_t j = 0; j < kRingSegments; ++j) {
    // The pair at j is a (inner) and a + 1 (outer), the next pair a + 2 and a + 3. The extra pair
    // at j = kRingSegments lets the last segment use the same sum.
    const uint32_t a = 2 * j;
    ring.indices.insert(ring.indices.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
  }
  return ring;
}

// Its map spread over it, the picture's top row at +y.
Geometry flatSquare() {
  Geometry square;
  for (const float y : {-1.0f, 1.0f}) {
    for (const float x : {-1.0f, 1.0f}) {
      square.vertices.insert(square.vertices.end(),
                             {x, y, 0, 0, 0, 1, (x + 1) / 2, (1 - y) / 2});
    }
  }
  // Vertices 0 and 1 are the lower corners, 2 and 3 the upper ones, left before right; both
  // triangles run counter-clockwise seen from +z.
  square.indices = {0, 1, 3, 0, 3, 2};
  return square;
}

// One point on +y; where a triangle's vertex has its normal, the white light
// that its COLOR_0 gives it.
Geometry onePoint() { return {{0, 1, 0, 1, 1, 1, 0, 0}, {0}}; }

// Appends `geometry` to `bytes`; returns its position, normal, uv and index
// accessors' indices after adding their buffer views and accessors.
std::array<int, 4> addGeometry(const Geometry& geometry,
                               std::vector<uint8_t>& bytes, Json& gltf) {
  // The offset is taken before the bytes are appended, so a view starts where the data so far
  // ends. The data comes in units of 4 bytes, which keeps the floats and indices aligned.
  const auto view = [&](const void* data, size_t size, int target, int stride) {
    Json bufferView = {{"buffer", 0},
                       {"byteOffset", bytes.size()},
                       {"byteLength", size},
                       {"target", target}};
    // Only the vertex view, with its attributes interleaved, names a stride; the index view is
    // tightly packed and passes 0.
    if (stride) bufferView["byteStride"] = stride;
    const auto* first = static_cast<const uint8_t*>(data);
    bytes.insert(bytes.end(), first, first + size);
    gltf["bufferViews"].push_back(bufferView);
    return int(gltf["bufferViews"].size()) - 1;
  };
  const size_t count = geometry.vertices.size() / 8;
  const int vertices =
      view(geometry.vertices.data(), geometry.vertices.size() * 4, 34962, 32);
  const int indices =
      view(geometry.indices.data(), geometry.indices.size() * 4, 34963, 0);
  std::array<int, 4> accessors{};
  const char* types[] = {"VEC3", "VEC3", "VEC2"};
  // Byte offsets within a vertex of 8 x 4 = 32 bytes: the position takes 12, the normal 12 and the
  // texture coordinate the last 8.
  const int offsets[] = {0, 12, 24};
  for (int a = 0; a < 3; ++a) {
    Json accessor = {{"bufferView", vertices},
                     {"byteOffset", offsets[a]},
                     {"componentType", 5126},
                     {"count", count},
                     {"type", types[a]}};
    // glTF requires bounds on positions. One box serves all the shapes: the ring reaches 2 in x
    // and y, the sphere 1 in z.
    if (a == 0) {
      accessor["min"] = {-2, -2, -1};
      accessor["max"] = {2, 2, 1};
    }
    gltf["accessors"].push_back(accessor);
    accessors[a] = int(gltf["accessors"].size()) - 1;
  }
  gltf["accessors"].push_back({{"bufferView", indices},
                               {"componentType", 5125},
                               {"count", geometry.indices.size()},
                               {"type", "SCALAR"}});
  accessors[3] = int(gltf["accessors"].size()) - 1;
  return accessors;
}

// Besides returning the material, this appends to the document's images and textures when the body
// has a texture, one entry a body even if two bodies name the same file.
Json material(const Body& body, Json& gltf) {
  Json pbr = {{"baseColorFactor",
               {body.color.r, body.color.g, body.color.b, body.color.a}},
              {"metallicFactor", 0.0}};
  if (*body.texture != 0) {
    // push_back makes the array on first use, so a world without textures has no "images" key at
    // all; edits that add images count on starting at index 0 then.
    gltf["images"].push_back({{"uri", body.texture}});
    gltf["textures"].push_back({{"source", gltf["images"].size() - 1}});
    pbr["baseColorTexture"] = {{"index", gltf["textures"].size() - 1}};
  }
  Json result = {{"pbrMetallicRoughness", pbr}};
  if (body.blend) result["alphaMode"] = "BLEND";
  // The ring is a single sheet whose triangles face +z, so without this a renderer that culls back
  // faces would hide it from below.
  if (body.ring) result["doubleSided"] = true;
  if (body.unlit)
    result["extensions"] = {{"KHR_materials_unlit", Json::object()}};
  return result;
}

Json point(const std::array<double, 3>& at) { return {at[0], at[1], at[2]}; }

}  // namespace

TempFolder::TempFolder() {
  // mkdtemp writes the folder's final name over the X's, so the pattern has to be a string of our
  // own that can be changed.
  std::string pattern =
      (std::filesystem::temp_directory_path() / "heliovex-gl-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("no temporary folder");
  }
  path_ = pattern;
  std::filesystem::create_directory(bitmaps());
  // The working directory belongs to the whole process: while this object lives, relative names
  // such as "world.wld" and "error.log" mean files in this folder. Nested objects must end in
  // reverse order for the first directory to come back.
  previous_ = std::filesystem::current_path();
  std::filesystem::current_path(path_);
}

TempFolder::~TempFolder() {
  // Step out before the folder goes, or the process would be left in a directory that no longer
  // exists.
  std::filesystem::current_path(previous_);
  std::error_code ignored;
  // With the error code passed in, a file that can't be removed doesn't throw out of the
  // destructor.
  std::filesystem::remove_all(path_, ignored);
}

// The body is copied, but its texture is a bare pointer: the text it points to has to live until
// write() has run.
TestWorld& TestWorld::body(const Body& body) {
  bodies_.push_back(body);
  return *this;
}

TestWorld& TestWorld::light(const std::string& name, std::array<double, 3> at) {
  lights_.emplace_back(name, at);
  return *this;
}

TestWorld& TestWorld::camera(const std::string& name,
                             std::array<double, 3> at) {
  cameras_.emplace_back(name, at);
  return *this;
}

std::filesystem::path TestWorld::write(const std::filesystem::path& folder,
                                       const std::string& name,
                                       const Edit& edit) const {
  Json gltf = {{"asset", {{"version", "2.0"}}},
               {"scene", 0},
               {"scenes", {{{"nodes", Json::array()}}}},
               {"nodes", Json::array()},
               {"meshes", Json::array()},
               {"materials", Json::array()},
               {"accessors", Json::array()},
               {"bufferViews", Json::array()}};
  std::vector<uint8_t> bytes;
  // All four shapes are written whether a body uses them or not, so their accessors have fixed
  // numbers: sphere 0 to 3, ring 4 to 7, square 8 to 11, point 12 to 15. Tests that edit accessors
  // by number depend on this order.
  const auto sphere = addGeometry(unitSphere(), bytes, gltf);
  const auto ring = addGeometry(flatRing(), bytes, gltf);
  const auto square = addGeometry(flatSquare(), bytes, gltf);
  const auto lightPoint = addGeometry(onePoint(), bytes, gltf);
  // Nodes are all roots of the one scene and are numbered in the order bodies, lights, cameras.
  const auto addNode = [&](Json node) {
    gltf["nodes"].push_back(node);
    gltf["scenes"][0]["nodes"].push_back(gltf["nodes"].size() - 1);
  };
  for (const Body& body : bodies_) {
    gltf["materials"].push_back(material(body, gltf));
    // Should a body set several shape flags, ring wins over square and square over point; with
    // none it is a sphere.
    const auto& shape = body.ring     ? ring
                        : body.square ? square
                        : body.point  ? lightPoint
                                      : sphere;
    Json primitive = {{"attributes",
                       {{"POSITION", shape[0]},
                        {"NORMAL", shape[1]},
                        {"TEXCOORD_0", shape[2]}}},
                      {"indices", shape[3]},
                      {"material", gltf["materials"].size() - 1}};
    // A point replaces the whole attribute set: the accessor that holds normals for the other
    // shapes is named as its colour here.
    if (body.point) {
      primitive["attributes"] = {{"POSITION", shape[0]}, {"COLOR_0", shape[1]}};
      primitive["mode"] = 0;
    }
    Json mesh;
    mesh["primitives"].push_back(primitive);
    gltf["meshes"].push_back(mesh);
    Json node = {{"name", body.name},
                 {"mesh", gltf["meshes"].size() - 1},
                 {"translation", point(body.location)},
                 {"scale", {body.radius, body.radius, body.radius}}};
    if (body.background) node["extras"]["background"] = true;
    if (body.billboard) node["extras"]["billboard"] = true;
    if (body.atmosphere) node["extras"]["atmosphere"] = {0.3, 0.6, 1.0};
    addNode(node);
  }
  for (const auto& [name, at] : lights_) {
    gltf["extensions"]["KHR_lights_punctual"]["lights"].push_back(
        {{"type", "point"}, {"color", {1, 1, 1}}, {"intensity", 1}});
    addNode({{"name", name},
             {"translation", point(at)},
             {"extensions",
              {{"KHR_lights_punctual",
                {{"light",
                  gltf["extensions"]["KHR_lights_punctual"]["lights"].size() -
                      1}}}}}});
  }
  for (const auto& [name, at] : cameras_) {
    gltf["cameras"].push_back(
        {{"type", "perspective"},
         {"perspective", {{"yfov", 1.0}, {"znear", 0.1}}}});
    addNode({{"name", name},
             {"translation", point(at)},
             {"camera", gltf["cameras"].size() - 1}});
  }
  gltf["extensionsUsed"] = {"KHR_lights_punctual", "KHR_materials_unlit"};
  gltf["buffers"] = {{{"uri", "world.bin"}, {"byteLength", bytes.size()}}};
  // The stream is a temporary, closed at the end of this statement, so the edit below can already
  // read the complete file. Its bytes depend on the four shapes alone, so several worlds in one
  // folder can share it.
  std::ofstream(folder / "world.bin", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             std::streamsize(bytes.size()));
  if (edit) edit(gltf);
  std::ofstream(folder / name) << gltf.dump();
  return folder / name;
}

void writePng(const std::filesystem::path& file, int width, int height,
              Rgba color) {
  std::vector<uint8_t> pixels;
  for (int i = 0; i < width * height; ++i) {
    for (float channel : {color.r, color.g, color.b, color.a}) {
      // Channels are expected from 0 to 1, rounded to the nearest step: 0.5 gives 127.5 and so
      // 128. A value above 1 would wrap around in the byte.
      pixels.push_back(uint8_t(std::lround(channel * 255)));
    }
  }
  writePngPixels(file, width, height, pixels);
}

void writePngPixels(const std::filesystem::path& file, int width, int height,
                    const std::vector<uint8_t>& pixels, int channels) {
  // Rows follow each other without padding, so `pixels` must hold width x height x channels bytes.
  stbi_write_png(file.c_str(), width, height, channels, pixels.data(),
                 width * channels);
}

// A file that doesn't exist reads as an empty string, which lets the tests compare a missing
// error.log with "".
std::string readText(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace test
