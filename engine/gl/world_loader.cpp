#include "engine/gl/world_loader.h"

#include <stb/stb_image.h>
#include <tiny_gltf.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/gl/detail_levels.h"

namespace engine::gl {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Far beyond either world, small enough that a hostile file cannot exhaust
// the machine.
constexpr std::uintmax_t kMaxFileBytes = 256u << 20;
constexpr int kMaxImageSide = 8192;
constexpr int kMaxJsonDepth = 64;
constexpr uint64_t kMaxElements = 1u << 24;

struct Failure {
  std::string element;
  std::string reason;
};

std::string indexed(const char* what, size_t index) {
  return std::string(what) + "[" + std::to_string(index) + "]";
}

std::string indexed(const char* what, size_t index, const std::string& uri) {
  return indexed(what, index) + " (" + uri + ")";
}

std::string readFile(const fs::path& path, const std::string& element) {
  std::error_code error;
  if (!fs::is_regular_file(path, error)) {
    throw Failure{element, "cannot be opened"};
  }
  const std::uintmax_t size = fs::file_size(path, error);
  if (error) throw Failure{element, "cannot be read"};
  if (size > kMaxFileBytes) {
    throw Failure{element, "is larger than 256 MiB"};
  }
  std::string bytes(size, '\0');
  std::ifstream in(path, std::ios::binary);
  if (!in.read(bytes.data(), std::streamsize(size))) {
    throw Failure{element, "cannot be read"};
  }
  return bytes;
}

bool isDataUri(const std::string& uri) { return uri.rfind("data:", 0) == 0; }

std::string percentDecoded(const std::string& uri) {
  std::string out;
  for (size_t i = 0; i < uri.size(); ++i) {
    if (uri[i] == '%' && i + 2 < uri.size() &&
        std::isxdigit(uint8_t(uri[i + 1])) &&
        std::isxdigit(uint8_t(uri[i + 2]))) {
      out += char(std::stoi(uri.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += uri[i];
    }
  }
  return out;
}

// A relative path that cannot leave the folder it is looked up in: no
// root, no drive or scheme, no step up.
bool staysInside(const std::string& path) {
  if (path.empty() || path.front() == '/') return false;
  if (path.find_first_of("\\:") != std::string::npos) return false;
  size_t start = 0;
  while (start <= path.size()) {
    const size_t end = std::min(path.find('/', start), path.size());
    if (path.compare(start, end - start, "..") == 0) return false;
    start = end + 1;
  }
  return true;
}

// Where tinygltf may read: buffers beside the world, images in the bitmap
// folder, nothing else.
struct FileRules {
  fs::path worldFolder;
  fs::path bitmapFolder;
  std::set<std::string> imageNames;
  std::vector<Image> images;
  std::optional<Failure> imageFailure;

  std::optional<fs::path> resolve(const std::string& path) const {
    // tinygltf also tries the working directory as "./<uri>": never allowed.
    if (path.rfind("./", 0) == 0 || !staysInside(path)) return std::nullopt;
    return (imageNames.count(path) ? bitmapFolder : worldFolder) / path;
  }
};

bool fileExists(const std::string& path, void* rules) {
  const auto resolved = static_cast<FileRules*>(rules)->resolve(path);
  std::error_code error;
  return resolved && fs::is_regular_file(*resolved, error);
}

std::string expandFilePath(const std::string& path, void*) { return path; }

bool readWholeFile(std::vector<unsigned char>* out, std::string* err,
                   const std::string& path, void* rules) {
  const auto resolved = static_cast<FileRules*>(rules)->resolve(path);
  if (!resolved) {
    *err = "refused";
    return false;
  }
  try {
    const std::string bytes = readFile(*resolved, path);
    out->assign(bytes.begin(), bytes.end());
    return true;
  } catch (const Failure& failure) {
    *err = failure.reason;
    return false;
  }
}

bool writeWholeFile(std::string* err, const std::string&,
                    const std::vector<unsigned char>&, void*) {
  *err = "worlds are read only";
  return false;
}

bool decodeImage(tinygltf::Image* image, const int index, std::string* err,
                 std::string*, int, int, const unsigned char* bytes, int size,
                 void* user) {
  auto& rules = *static_cast<FileRules*>(user);
  const std::string element = indexed("images", size_t(index), image->uri);
  int width = 0, height = 0, channels = 0;
  std::string reason;
  if (!stbi_info_from_memory(bytes, size, &width, &height, &channels)) {
    reason = "is not a readable image";
  } else if (width > kMaxImageSide || height > kMaxImageSide) {
    reason = "is larger than 8192 x 8192 pixels";
  }
  // Decoded whole once, so a picture that is cut short or corrupt inside
  // fails the load; the pixels themselves are made again at upload.
  const Pixels pixels(
      reason.empty()
          ? stbi_load_from_memory(bytes, size, &width, &height, &channels, 4)
          : nullptr,
      &stbi_image_free);
  if (pixels == nullptr) {
    if (reason.empty()) reason = "cannot be decoded";
    rules.imageFailure = Failure{element, reason};
    *err = reason;
    return false;
  }
  if (rules.images.size() <= size_t(index)) rules.images.resize(index + 1);
  Image& checked = rules.images[index];
  checked.width = width;
  checked.height = height;
  checked.encoded.assign(bytes, bytes + size);
  return true;
}

Json parseChecked(const std::string& text) {
  const Json::parser_callback_t limitDepth = [](int depth, Json::parse_event_t,
                                                Json&) {
    if (depth > kMaxJsonDepth) throw Failure{"file", "is nested too deeply"};
    return true;
  };
  try {
    return Json::parse(text, limitDepth);
  } catch (const Json::exception& error) {
    throw Failure{"file", std::string("is not valid JSON: ") + error.what()};
  }
}

// Checks every external URI before tinygltf sees it, so a refusal names the
// element and the reason.
void checkExternalFiles(const Json& json, FileRules& rules) {
  const auto check = [&](const char* array, const fs::path& folder,
                         const char* folderName, bool image) {
    const auto found = json.find(array);
    if (found == json.end() || !found->is_array()) return;
    for (size_t i = 0; i < found->size(); ++i) {
      const Json& item = (*found)[i];
      if (!item.is_object() || !item.contains("uri") ||
          !item["uri"].is_string()) {
        continue;
      }
      const std::string uri = item["uri"].get<std::string>();
      if (isDataUri(uri)) continue;
      const std::string path = percentDecoded(uri);
      const std::string element = indexed(array, i, uri);
      if (!staysInside(path)) {
        throw Failure{element, std::string("leaves ") + folderName};
      }
      std::error_code error;
      if (!fs::is_regular_file(folder / path, error)) {
        throw Failure{element, std::string("is not in ") + folderName};
      }
      if (image) rules.imageNames.insert(path);
    }
  };
  check("buffers", rules.worldFolder, "the world's folder", false);
  check("images", rules.bitmapFolder, "the bitmap folder", true);
}

std::string firstLine(const std::string& text) {
  std::string line = text.substr(0, text.find('\n'));
  return line.empty() ? "is not a valid glTF file" : line;
}

tinygltf::Model parseModel(const std::string& text, FileRules& rules) {
  tinygltf::TinyGLTF gltf;
  gltf.SetFsCallbacks(
      {&fileExists, &expandFilePath, &readWholeFile, &writeWholeFile, &rules});
  gltf.SetImageLoader(&decodeImage, &rules);
  tinygltf::Model model;
  std::string error, warning;
  const bool loaded = gltf.LoadASCIIFromString(
      &model, &error, &warning, text.data(), unsigned(text.size()), "");
  if (rules.imageFailure) throw *rules.imageFailure;
  if (!loaded) throw Failure{"file", firstLine(error)};
  return model;
}

// Reads `accessor` as `count` items of `Components` floats (or whole numbers
// for indices), checking that every byte lies inside its buffer.
struct AccessorView {
  const unsigned char* first;
  size_t stride;
  size_t count;
  int componentType;
};

size_t componentSize(int type) {
  switch (type) {
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
    case TINYGLTF_COMPONENT_TYPE_BYTE:
      return 1;
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
    case TINYGLTF_COMPONENT_TYPE_SHORT:
      return 2;
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
    case TINYGLTF_COMPONENT_TYPE_FLOAT:
      return 4;
    default:
      return 0;
  }
}

AccessorView viewAccessor(const tinygltf::Model& model, int index,
                          int expectedType) {
  const std::string element = indexed("accessors", size_t(std::max(index, 0)));
  if (index < 0 || size_t(index) >= model.accessors.size()) {
    throw Failure{element, "does not exist"};
  }
  const tinygltf::Accessor& accessor = model.accessors[index];
  if (accessor.sparse.isSparse) {
    throw Failure{element, "is sparse, which is not supported"};
  }
  if (accessor.type != expectedType) {
    throw Failure{element, "has the wrong type"};
  }
  const size_t size = componentSize(accessor.componentType);
  const int components = tinygltf::GetNumComponentsInType(expectedType);
  if (size == 0 || components <= 0) {
    throw Failure{element, "has an unknown component type"};
  }
  if (accessor.count > kMaxElements) throw Failure{element, "is too large"};
  if (accessor.bufferView < 0 ||
      size_t(accessor.bufferView) >= model.bufferViews.size()) {
    throw Failure{element, "has no buffer view"};
  }
  const tinygltf::BufferView& view = model.bufferViews[accessor.bufferView];
  if (view.buffer < 0 || size_t(view.buffer) >= model.buffers.size()) {
    throw Failure{element, "has no buffer"};
  }
  const std::vector<unsigned char>& buffer = model.buffers[view.buffer].data;
  const uint64_t itemSize = size * uint64_t(components);
  const uint64_t stride = view.byteStride != 0 ? view.byteStride : itemSize;
  const uint64_t viewEnd = uint64_t(view.byteOffset) + view.byteLength;
  const uint64_t start = uint64_t(view.byteOffset) + accessor.byteOffset;
  const uint64_t end = accessor.count == 0
                           ? start
                           : start + stride * (accessor.count - 1) + itemSize;
  if (stride < itemSize || viewEnd > buffer.size() || end > viewEnd) {
    throw Failure{element, "reaches outside its buffer"};
  }
  return {buffer.data() + start, size_t(stride), accessor.count,
          accessor.componentType};
}

template <int N>
std::vector<glm::vec<N, float>> readFloats(const tinygltf::Model& model,
                                           int index, int type) {
  const AccessorView view = viewAccessor(model, index, type);
  if (view.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT) {
    throw Failure{indexed("accessors", size_t(index)),
                  "must hold floating-point numbers"};
  }
  std::vector<glm::vec<N, float>> items(view.count);
  for (size_t i = 0; i < view.count; ++i) {
    std::memcpy(&items[i], view.first + i * view.stride, sizeof(items[i]));
  }
  return items;
}

std::vector<uint32_t> readIndices(const tinygltf::Model& model, int index,
                                  size_t vertexCount) {
  const AccessorView view = viewAccessor(model, index, TINYGLTF_TYPE_SCALAR);
  std::vector<uint32_t> indices(view.count);
  for (size_t i = 0; i < view.count; ++i) {
    const unsigned char* at = view.first + i * view.stride;
    switch (view.componentType) {
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
        indices[i] = *at;
        break;
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
        uint16_t value;
        std::memcpy(&value, at, 2);
        indices[i] = value;
        break;
      }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
        std::memcpy(&indices[i], at, 4);
        break;
      default:
        throw Failure{indexed("accessors", size_t(index)),
                      "must hold unsigned indices"};
    }
    if (indices[i] >= vertexCount) {
      throw Failure{indexed("accessors", size_t(index)),
                    "has an index past the last vertex"};
    }
  }
  return indices;
}

// Area-weighted vertex normals, for meshes that come without any.
std::vector<glm::vec3> computeNormals(const std::vector<glm::vec3>& positions,
                                      const std::vector<uint32_t>& indices) {
  std::vector<glm::vec3> normals(positions.size(), glm::vec3(0.0f));
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    const glm::vec3 a = positions[indices[i]], b = positions[indices[i + 1]],
                    c = positions[indices[i + 2]];
    const glm::vec3 face = glm::cross(b - a, c - a);
    for (size_t k = 0; k < 3; ++k) normals[indices[i + k]] += face;
  }
  for (glm::vec3& normal : normals) {
    const float length = glm::length(normal);
    normal = length > 0 ? normal / length : glm::vec3(0, 0, 1);
  }
  return normals;
}

// Where the vertices and triangles of one set of accessors went in the
// world. Primitives that name the same accessors (the spheres of a world
// share theirs) share them in the world too.
struct Geometry {
  int32_t baseVertex = 0;
  IndexRange levels[kDetailLevels];
  float radius = 0;
};
// POSITION, NORMAL, TEXCOORD_0 and indices (-1: none).
using GeometryKey = std::array<int, 4>;
using Geometries = std::map<GeometryKey, Geometry>;

Geometry addGeometry(const tinygltf::Model& model, const GeometryKey& key,
                     World& world) {
  const auto [position, normal, uv, indexAccessor] = key;
  const auto positions = readFloats<3>(model, position, TINYGLTF_TYPE_VEC3);
  std::vector<uint32_t> indices;
  if (indexAccessor >= 0) {
    indices = readIndices(model, indexAccessor, positions.size());
  } else {
    indices.resize(positions.size());
    for (size_t i = 0; i < indices.size(); ++i) indices[i] = uint32_t(i);
  }
  const auto normals = normal >= 0
                           ? readFloats<3>(model, normal, TINYGLTF_TYPE_VEC3)
                           : computeNormals(positions, indices);
  const auto uvs =
      uv >= 0 ? readFloats<2>(model, uv, TINYGLTF_TYPE_VEC2)
              : std::vector<glm::vec2>(positions.size(), glm::vec2(0.0f));
  if (normals.size() != positions.size() || uvs.size() != positions.size()) {
    throw Failure{"meshes", "a primitive's attributes differ in length"};
  }
  if (world.vertices.size() + positions.size() > kMaxElements ||
      world.indices.size() + indices.size() > kMaxElements) {
    throw Failure{"meshes", "hold too many vertices"};
  }
  Geometry geometry;
  geometry.baseVertex = int32_t(world.vertices.size());
  for (size_t i = 0; i < positions.size(); ++i) {
    world.vertices.push_back({positions[i], normals[i], uvs[i]});
    geometry.radius = std::max(geometry.radius, glm::length(positions[i]));
  }
  const Vertex* vertices = world.vertices.data() + geometry.baseVertex;
  for (int level = 0; level < kDetailLevels; ++level) {
    const std::vector<uint32_t> levelIndices =
        level == 0 ? indices
                   : clusteredIndices(vertices, positions.size(), indices,
                                      geometry.radius, kDetailDivisions[level]);
    geometry.levels[level] = {uint32_t(world.indices.size()),
                              uint32_t(levelIndices.size())};
    world.indices.insert(world.indices.end(), levelIndices.begin(),
                         levelIndices.end());
  }
  return geometry;
}

void addPrimitive(const tinygltf::Model& model,
                  const tinygltf::Primitive& source, World& world, Mesh& mesh,
                  Geometries& geometries) {
  const auto attribute = [&](const char* name) {
    const auto found = source.attributes.find(name);
    return found == source.attributes.end() ? -1 : found->second;
  };
  if (attribute("POSITION") < 0) {
    throw Failure{"meshes", "a primitive has no POSITION"};
  }
  if (source.material >= int(model.materials.size())) {
    throw Failure{"meshes", "a primitive names a missing material"};
  }
  const GeometryKey key{attribute("POSITION"), attribute("NORMAL"),
                        attribute("TEXCOORD_0"), source.indices};
  auto found = geometries.find(key);
  if (found == geometries.end()) {
    found = geometries.emplace(key, addGeometry(model, key, world)).first;
  }
  const Geometry& geometry = found->second;
  Primitive primitive;
  primitive.baseVertex = geometry.baseVertex;
  std::copy(std::begin(geometry.levels), std::end(geometry.levels),
            std::begin(primitive.levels));
  primitive.material = source.material;
  mesh.radius = std::max(mesh.radius, geometry.radius);
  world.primitives.push_back(primitive);
  ++mesh.primitiveCount;
}

void addMeshes(const tinygltf::Model& model, World& world) {
  Geometries geometries;
  for (size_t m = 0; m < model.meshes.size(); ++m) {
    Mesh mesh;
    mesh.firstPrimitive = uint32_t(world.primitives.size());
    for (const tinygltf::Primitive& primitive : model.meshes[m].primitives) {
      // Points and lines have no place in a solar system; they are left out.
      if (primitive.mode != TINYGLTF_MODE_TRIANGLES) continue;
      try {
        addPrimitive(model, primitive, world, mesh, geometries);
      } catch (Failure& failure) {
        if (failure.element == "meshes") failure.element = indexed("meshes", m);
        throw;
      }
    }
    world.meshes.push_back(mesh);
  }
}

int checkedTexture(const tinygltf::Model& model, int index, size_t material) {
  if (index >= int(model.textures.size())) {
    throw Failure{indexed("materials", material), "names a missing texture"};
  }
  return index;
}

void addMaterials(const tinygltf::Model& model, World& world) {
  for (size_t t = 0; t < model.textures.size(); ++t) {
    const tinygltf::Texture& source = model.textures[t];
    if (source.source < 0 || size_t(source.source) >= world.images.size()) {
      throw Failure{indexed("textures", t), "names a missing image"};
    }
    Texture texture;
    texture.image = source.source;
    if (source.sampler >= 0 && size_t(source.sampler) < model.samplers.size()) {
      texture.wrapS = model.samplers[source.sampler].wrapS;
      texture.wrapT = model.samplers[source.sampler].wrapT;
    }
    world.textures.push_back(texture);
  }
  for (size_t m = 0; m < model.materials.size(); ++m) {
    const tinygltf::Material& source = model.materials[m];
    Material material;
    const auto& factor = source.pbrMetallicRoughness.baseColorFactor;
    if (factor.size() == 4) {
      material.baseColor =
          glm::vec4(factor[0], factor[1], factor[2], factor[3]);
    }
    material.baseColorTexture = checkedTexture(
        model, source.pbrMetallicRoughness.baseColorTexture.index, m);
    if (source.emissiveFactor.size() == 3) {
      material.emissive =
          glm::vec3(source.emissiveFactor[0], source.emissiveFactor[1],
                    source.emissiveFactor[2]);
    }
    material.emissiveTexture =
        checkedTexture(model, source.emissiveTexture.index, m);
    if (source.alphaMode == "BLEND") material.alphaMode = AlphaMode::kBlend;
    if (source.alphaMode == "MASK") material.alphaMode = AlphaMode::kMask;
    material.alphaCutoff = float(source.alphaCutoff);
    material.doubleSided = source.doubleSided;
    material.unlit = source.extensions.count("KHR_materials_unlit") > 0;
    world.materials.push_back(material);
  }
}

glm::dmat4 localTransform(const tinygltf::Node& node) {
  if (node.matrix.size() == 16) {
    glm::dmat4 matrix;
    for (int i = 0; i < 16; ++i) matrix[i / 4][i % 4] = node.matrix[i];
    return matrix;
  }
  glm::dmat4 matrix(1.0);
  if (node.translation.size() == 3) {
    matrix = glm::translate(matrix,
                            glm::dvec3(node.translation[0], node.translation[1],
                                       node.translation[2]));
  }
  if (node.rotation.size() == 4) {
    matrix *= glm::mat4_cast(
        glm::normalize(glm::dquat(node.rotation[3], node.rotation[0],
                                  node.rotation[1], node.rotation[2])));
  }
  if (node.scale.size() == 3) {
    matrix = glm::scale(
        matrix, glm::dvec3(node.scale[0], node.scale[1], node.scale[2]));
  }
  return matrix;
}

struct Placement {
  glm::dvec3 location;
  glm::dquat rotation;
  glm::dvec3 scale;
};

Placement decompose(const glm::dmat4& matrix) {
  Placement placement;
  placement.location = glm::dvec3(matrix[3]);
  glm::dmat3 axes(matrix);
  for (int i = 0; i < 3; ++i) {
    placement.scale[i] = glm::length(axes[i]);
    if (placement.scale[i] > 0) axes[i] /= placement.scale[i];
  }
  placement.rotation = glm::normalize(glm::quat_cast(axes));
  return placement;
}

bool extrasFlag(const tinygltf::Value& extras, const char* key) {
  return extras.IsObject() && extras.Has(key) && extras.Get(key).IsBool() &&
         extras.Get(key).Get<bool>();
}

void readAtmosphere(const tinygltf::Value& extras, ObjectNode& object) {
  if (!extras.IsObject() || !extras.Has("atmosphere")) return;
  const tinygltf::Value& colour = extras.Get("atmosphere");
  if (!colour.IsArray() || colour.ArrayLen() != 3) return;
  for (int i = 0; i < 3; ++i) {
    if (!colour.Get(i).IsNumber()) return;
    object.atmosphere[i] = float(colour.Get(i).GetNumberAsDouble());
  }
  object.hasAtmosphere = true;
}

int lightOf(const tinygltf::Model& model, const tinygltf::Node& node,
            size_t nodeIndex) {
  const auto found = node.extensions.find("KHR_lights_punctual");
  if (found == node.extensions.end() || !found->second.Has("light")) return -1;
  const tinygltf::Value& light = found->second.Get("light");
  if (!light.IsInt() || light.GetNumberAsInt() < 0 ||
      size_t(light.GetNumberAsInt()) >= model.lights.size()) {
    throw Failure{indexed("nodes", nodeIndex), "names a missing light"};
  }
  return light.GetNumberAsInt();
}

// Each node is placed under its parent; a node with two parents or a cycle
// is refused rather than followed for ever.
std::vector<int> parentsOf(const tinygltf::Model& model) {
  std::vector<int> parents(model.nodes.size(), -1);
  for (size_t n = 0; n < model.nodes.size(); ++n) {
    for (int child : model.nodes[n].children) {
      if (child < 0 || size_t(child) >= model.nodes.size()) {
        throw Failure{indexed("nodes", n), "names a missing child"};
      }
      if (parents[child] != -1 || size_t(child) == n) {
        throw Failure{indexed("nodes", size_t(child)),
                      "has more than one parent"};
      }
      parents[child] = int(n);
    }
  }
  return parents;
}

std::vector<int> rootNodes(const tinygltf::Model& model,
                           const std::vector<int>& parents) {
  std::vector<int> roots;
  if (!model.scenes.empty()) {
    const int scene = model.defaultScene >= 0 ? model.defaultScene : 0;
    if (size_t(scene) >= model.scenes.size()) {
      throw Failure{"scene", "does not exist"};
    }
    for (int node : model.scenes[scene].nodes) {
      if (node < 0 || size_t(node) >= model.nodes.size() ||
          parents[node] != -1) {
        throw Failure{indexed("scenes", size_t(scene)),
                      "names a node that is not a root"};
      }
      roots.push_back(node);
    }
    return roots;
  }
  for (size_t n = 0; n < parents.size(); ++n) {
    if (parents[n] == -1) roots.push_back(int(n));
  }
  return roots;
}

void addCamera(const tinygltf::Model& model, const tinygltf::Node& node,
               const glm::dmat4& placement, World& world) {
  CameraNode camera;
  camera.name = node.name;
  const Placement parts = decompose(placement);
  camera.position = parts.location;
  camera.rotation = parts.rotation;
  if (size_t(node.camera) < model.cameras.size() &&
      model.cameras[node.camera].type == "perspective") {
    camera.fieldOfViewDegrees =
        glm::degrees(model.cameras[node.camera].perspective.yfov);
  }
  world.cameras.push_back(camera);
}

void addLight(const tinygltf::Light& source, const tinygltf::Node& node,
              const glm::dmat4& placement, World& world) {
  LightNode light;
  light.name = node.name.empty() ? source.name : node.name;
  light.position = glm::dvec3(placement[3]);
  if (source.color.size() == 3) {
    light.color = glm::vec3(source.color[0], source.color[1], source.color[2]);
  }
  world.lights.push_back(light);
}

void addObject(const tinygltf::Node& node, size_t nodeIndex,
               const glm::dmat4& relative, int parent, World& world) {
  if (node.mesh >= int(world.meshes.size())) {
    throw Failure{indexed("nodes", nodeIndex), "names a missing mesh"};
  }
  ObjectNode object;
  object.name = node.name;
  object.parent = parent;
  const Placement parts = decompose(relative);
  object.location = parts.location;
  object.rotation = parts.rotation;
  object.scale = parts.scale;
  object.mesh = node.mesh;
  object.background = extrasFlag(node.extras, "background");
  object.billboard = extrasFlag(node.extras, "billboard");
  readAtmosphere(node.extras, object);
  world.objects.push_back(object);
}

void addNodes(const tinygltf::Model& model, World& world) {
  const std::vector<int> parents = parentsOf(model);
  struct Pending {
    int node;
    glm::dmat4 parentPlacement;
    int parentObject;
    glm::dmat4 parentObjectPlacement;
  };
  std::vector<Pending> stack;
  for (int root : rootNodes(model, parents)) {
    stack.push_back({root, glm::dmat4(1.0), -1, glm::dmat4(1.0)});
  }
  std::vector<bool> seen(model.nodes.size(), false);
  while (!stack.empty()) {
    const Pending pending = stack.back();
    stack.pop_back();
    // With one parent each, a node reached twice sits on a cycle.
    if (seen[pending.node]) {
      throw Failure{indexed("nodes", size_t(pending.node)),
                    "is its own ancestor"};
    }
    seen[pending.node] = true;
    const tinygltf::Node& node = model.nodes[pending.node];
    const glm::dmat4 placement = pending.parentPlacement * localTransform(node);
    int object = pending.parentObject;
    glm::dmat4 objectPlacement = pending.parentObjectPlacement;
    const int light = lightOf(model, node, size_t(pending.node));
    if (node.camera >= 0) {
      addCamera(model, node, placement, world);
    } else if (light >= 0) {
      addLight(model.lights[light], node, placement, world);
    } else {
      addObject(node, size_t(pending.node),
                glm::inverse(objectPlacement) * placement, object, world);
      object = int(world.objects.size()) - 1;
      objectPlacement = placement;
    }
    for (auto child = node.children.rbegin(); child != node.children.rend();
         ++child) {
      stack.push_back({*child, placement, object, objectPlacement});
    }
  }
}

void buildWorld(const tinygltf::Model& model, FileRules& rules, World& world) {
  rules.images.resize(model.images.size());
  for (size_t i = 0; i < rules.images.size(); ++i) {
    if (rules.images[i].encoded.empty()) {
      throw Failure{indexed("images", i, model.images[i].uri),
                    "cannot be read"};
    }
  }
  world.images = std::move(rules.images);
  addMaterials(model, world);
  addMeshes(model, world);
  addNodes(model, world);
}

}  // namespace

std::optional<LoadError> loadWorldFile(const std::string& file,
                                       const std::string& bitmapFolder,
                                       World& world) {
  world = World();
  try {
    const std::string text = readFile(file, "file");
    FileRules rules;
    rules.worldFolder = fs::path(file).parent_path();
    rules.bitmapFolder = bitmapFolder;
    checkExternalFiles(parseChecked(text), rules);
    buildWorld(parseModel(text, rules), rules, world);
    return std::nullopt;
  } catch (const Failure& failure) {
    world = World();
    return LoadError{failure.element, failure.reason};
  } catch (const std::exception& error) {
    world = World();
    return LoadError{"file", std::string("cannot be loaded: ") + error.what()};
  }
}

Pixels decodePixels(const Image& image) {
  int width = 0, height = 0, channels = 0;
  Pixels pixels(
      stbi_load_from_memory(image.encoded.data(), int(image.encoded.size()),
                            &width, &height, &channels, 4),
      &stbi_image_free);
  if (width != image.width || height != image.height) pixels.reset();
  return pixels;
}

}  // namespace engine::gl
