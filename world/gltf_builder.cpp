// SPDX-License-Identifier: GPL-2.0-or-later
#include "world/gltf_builder.h"

#include <QByteArray>
#include <algorithm>
#include <cstring>
#include <limits>

namespace world {

namespace {

// glTF's numeric codes.
constexpr int kFloat = 5126, kUnsignedShort = 5123, kUnsignedInt = 5125;
constexpr int kVertexData = 34962, kIndexData = 34963;
constexpr int kRepeat = 10497, kClampToEdge = 33071;
constexpr int kLinear = 9729, kLinearMipmapLinear = 9987;
constexpr int kPoints = 0;
constexpr int kTriangles = 4;

// Copies the values in the host's byte order, which must be little-endian, as glTF buffers are.
template <typename T>
std::string bytesOf(const std::vector<T>& values) {
  std::string bytes(values.size() * sizeof(T), '\0');
  std::memcpy(bytes.data(), values.data(), bytes.size());
  return bytes;
}

// The per-axis minimum and maximum that glTF asks for on positions.
Json boundsOf(const std::vector<std::array<float, 3>>& positions) {
  std::array<float, 3> low, high;
  // Starting from the opposite extremes lets the first position replace both; an empty list would
  // keep them, with min above max.
  low.fill(std::numeric_limits<float>::max());
  high.fill(std::numeric_limits<float>::lowest());
  for (const auto& p : positions) {
    for (int axis = 0; axis < 3; ++axis) {
      low[axis] = std::min(low[axis], p[axis]);
      high[axis] = std::max(high[axis], p[axis]);
    }
  }
  return {{"min", low}, {"max", high}};
}

Json place(const std::array<double, 3>& at) { return {at[0], at[1], at[2]}; }

}  // namespace

// One sampler per kind of wrap is made and then reused. Only the horizontal direction can repeat:
// a map's left and right sides meet, its poles do not.
int GltfBuilder::addSampler(Wrap wrap) {
  if (auto known = samplerOf_.find(wrap); known != samplerOf_.end()) {
    return known->second;
  }
  samplers_.push_back(
      {{"magFilter", kLinear},
       {"minFilter", kLinearMipmapLinear},
       {"wrapS", wrap == Wrap::kRepeatAround ? kRepeat : kClampToEdge},
       {"wrapT", kClampToEdge}});
  return samplerOf_[wrap] = int(samplers_.size()) - 1;
}

// A texture pairs an image with a sampler. One bitmap asked for with both wraps gives two textures
// that share an image; asked for again with the same wrap, it gives the index of the texture
// already there.
int GltfBuilder::addTexture(const std::string& bitmap, Wrap wrap) {
  const int sampler = addSampler(wrap);
  for (size_t i = 0; i < textures_.size(); ++i) {
    const Json& texture = textures_[i];
    if (texture["sampler"] == sampler &&
        images_[texture["source"].get<size_t>()]["uri"] == bitmap) {
      return int(i);
    }
  }
  int image = -1;
  for (size_t i = 0; i < images_.size(); ++i) {
    if (images_[i]["uri"] == bitmap) image = int(i);
  }
  if (image < 0) {
    images_.push_back({{"uri", bitmap}});
    image = int(images_.size()) - 1;
  }
  textures_.push_back({{"sampler", sampler}, {"source", image}});
  return int(textures_.size()) - 1;
}

int GltfBuilder::addMaterial(Json material) {
  materials_.push_back(std::move(material));
  return int(materials_.size()) - 1;
}

// Appends the bytes to the shared buffer with a view and an accessor of their own, unless the same
// type, component type and content came before; then the earlier index is returned and the buffer
// does not grow. The key holds the full bytes, so different contents cannot be mistaken for each
// other.
int GltfBuilder::addAccessor(const std::string& bytes, int componentType,
                             size_t count, const char* type, int target,
                             const Json& bounds) {
  const std::string key =
      std::string(type) + std::to_string(componentType) + ":" + bytes;
  if (auto known = accessorOf_.find(key); known != accessorOf_.end()) {
    return known->second;
  }
  // glTF wants offsets that are multiples of the component size, at most 4 bytes here. Three short
  // indices take 6 bytes, so the next block starts at (6 + 3) / 4 * 4 = 8. The padding must come
  // before the offset is noted.
  buffer_.resize((buffer_.size() + 3) / 4 * 4, '\0');
  bufferViews_.push_back({{"buffer", 0},
                          {"byteOffset", buffer_.size()},
                          {"byteLength", bytes.size()},
                          {"target", target}});
  buffer_ += bytes;
  Json accessor = {{"bufferView", bufferViews_.size() - 1},
                   {"componentType", componentType},
                   {"count", count},
                   {"type", type}};
  // Sets min and max beside the other members; a caller's nullptr arrives as a null value and adds
  // nothing.
  if (!bounds.is_null()) accessor.update(bounds);
  accessors_.push_back(std::move(accessor));
  return accessorOf_[key] = int(accessors_.size()) - 1;
}

// Normals and map coordinates must be as many as the positions, whose count serves for all three.
Json GltfBuilder::primitive(const Mesh& mesh, int material) {
  const size_t vertices = mesh.positions.size();
  const int position =
      addAccessor(bytesOf(mesh.positions), kFloat, vertices, "VEC3",
                  kVertexData, boundsOf(mesh.positions));
  const int normal = addAccessor(bytesOf(mesh.normals), kFloat, vertices,
                                 "VEC3", kVertexData, nullptr);
  const int uv = addAccessor(bytesOf(mesh.uvs), kFloat, vertices, "VEC2",
                             kVertexData, nullptr);
  int indices;
  // With 65535 vertices the highest index is 65534, so short indices reach them all without using
  // 65535, which glTF bars from index data. Narrowing loses nothing as long as the indices stay
  // below the vertex count.
  if (vertices <= std::numeric_limits<uint16_t>::max()) {
    const std::vector<uint16_t> shortIndices(mesh.indices.begin(),
                                             mesh.indices.end());
    indices = addAccessor(bytesOf(shortIndices), kUnsignedShort,
                          shortIndices.size(), "SCALAR", kIndexData, nullptr);
  } else {
    indices = addAccessor(bytesOf(mesh.indices), kUnsignedInt,
                          mesh.indices.size(), "SCALAR", kIndexData, nullptr);
  }
  return {{"attributes",
           {{"POSITION", position}, {"NORMAL", normal}, {"TEXCOORD_0", uv}}},
          {"indices", indices},
          {"material", material},
          {"mode", kTriangles}};
}

int GltfBuilder::addMesh(const std::string& name, const Mesh& mesh,
                         int material) {
  return addMesh(name, {{mesh, material}});
}

int GltfBuilder::addMesh(const std::string& name,
                         const std::vector<Part>& parts) {
  Json primitives = Json::array();
  for (const Part& part : parts) {
    primitives.push_back(primitive(part.mesh, part.material));
  }
  meshes_.push_back({{"name", name}, {"primitives", primitives}});
  return int(meshes_.size()) - 1;
}

// `mesh` must be an index that addMesh returned, and `lights` as long as `positions`, since one
// count serves both. The points join the mesh as one more primitive, so a node that shows the mesh
// shows them too.
void GltfBuilder::addPoints(int mesh, const std::vector<Triple>& positions,
                            const std::vector<Triple>& lights, int material) {
  const size_t count = positions.size();
  const int position = addAccessor(bytesOf(positions), kFloat, count, "VEC3",
                                   kVertexData, boundsOf(positions));
  const int light =
      addAccessor(bytesOf(lights), kFloat, count, "VEC3", kVertexData, nullptr);
  meshes_[size_t(mesh)]["primitives"].push_back(
      {{"attributes", {{"POSITION", position}, {"COLOR_0", light}}},
       {"material", material},
       {"mode", kPoints}});
}

int GltfBuilder::addNode(Json node) {
  nodes_.push_back(std::move(node));
  return int(nodes_.size()) - 1;
}

// The light goes into the list that document() puts under the extension, and the node refers to it
// by index. The result is the node's index, not the light's.
int GltfBuilder::addPointLight(const std::string& name,
                               const std::array<double, 3>& at) {
  lights_.push_back({{"name", name},
                     {"type", "point"},
                     {"color", {1.0, 1.0, 1.0}},
                     {"intensity", 1.0}});
  return addNode(
      {{"name", name},
       {"translation", place(at)},
       {"extensions",
        {{"KHR_lights_punctual", {{"light", lights_.size() - 1}}}}}});
}

int GltfBuilder::addPerspectiveCamera(const std::string& name,
                                      const std::array<double, 3>& at,
                                      double fieldOfViewDegrees) {
  // glTF takes the vertical angle in radians: 45 degrees become 0.785. Leaving out zfar makes the
  // projection infinite, so nothing is cut off for being far away.
  cameras_.push_back(
      {{"name", name},
       {"type", "perspective"},
       {"perspective",
        {{"yfov", fieldOfViewDegrees * 3.14159265358979323846 / 180},
         {"znear", 1.0}}}});
  return addNode({{"name", name},
                  {"translation", place(at)},
                  {"camera", cameras_.size() - 1}});
}

Json GltfBuilder::document() const {
  Json sceneNodes = Json::array();
  // Lists each node as a root of the scene, where glTF allows no child nodes, so a node given to
  // addNode must not be another's child.
  for (size_t i = 0; i < nodes_.size(); ++i) sceneNodes.push_back(i);
  // fromRawData borrows buffer_ without copying it; toBase64 then makes a string of its own.
  const QByteArray base64 =
      QByteArray::fromRawData(buffer_.data(), qsizetype(buffer_.size()))
          .toBase64();
  // Ordered JSON keeps the members as listed, so the same calls give the same text. The buffer's
  // byteLength counts the raw bytes, not the base64 text, which has 4 characters for every 3
  // bytes.
  return {
      {"asset",
       {{"version", "2.0"},
        {"generator", "Heliovex world generator"},
        {"copyright", "The sources of the maps: Bitmaps/credits.txt"}}},
      {"extensionsUsed", {"KHR_lights_punctual", "KHR_materials_unlit"}},
      {"extensions", {{"KHR_lights_punctual", {{"lights", lights_}}}}},
      {"scene", 0},
      {"scenes", {{{"name", "Solar system"}, {"nodes", sceneNodes}}}},
      {"nodes", nodes_},
      {"cameras", cameras_},
      {"meshes", meshes_},
      {"materials", materials_},
      {"textures", textures_},
      {"images", images_},
      {"samplers", samplers_},
      {"accessors", accessors_},
      {"bufferViews", bufferViews_},
      {"buffers",
       {{{"byteLength", buffer_.size()},
         {"uri",
          "data:application/octet-stream;base64," + base64.toStdString()}}}},
  };
}

}  // namespace world
