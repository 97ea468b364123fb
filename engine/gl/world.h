// SPDX-License-Identifier: GPL-2.0-or-later
// A loaded world as plain data: what the glTF file held, checked and
// flattened for drawing. The scene (scene.h) is made from it and the renderer
// uploads it once per OpenGL context.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/gl/mip_chain.h"

namespace engine::gl {

// A point of a point list has no surface: where a triangle's vertex keeps
// its normal, a point keeps its light (linear RGB).
struct Vertex {
  glm::vec3 position;
  glm::vec3 normal;
  glm::vec2 uv;
};

struct IndexRange {
  uint32_t first = 0;
  uint32_t count = 0;
};

// Level 0 is the mesh as the world has it; each further level is coarser,
// for a body seen smaller (see detail_levels.h).
constexpr int kDetailLevels = 4;
constexpr int kDetailDivisions[kDetailLevels] = {0, 64, 24, 10};

// One indexed triangle list inside the world's shared vertex and index
// arrays, or a list of points: the stars, each one drawn as a point of
// light however near or far the camera is.
struct Primitive {
  IndexRange levels[kDetailLevels];
  int32_t baseVertex = 0;
  int material = -1;  // -1: the default white material
  bool points = false;
};

struct Mesh {
  uint32_t firstPrimitive = 0;
  uint32_t primitiveCount = 0;
  // The largest distance of a vertex from the mesh's origin.
  float radius = 0;
};

// A picture's pixels with their mipmap levels (see mip_chain.h).
using Pixels = std::unique_ptr<uint8_t, void (*)(void*)>;

// A picture: its pixels, decoded with their mipmaps built when the world
// was loaded and handed to the first upload, which frees them once the GL
// holds its copy. A later upload (a new context) decodes the picture again:
// a file of the bitmap folder is read again (its bytes are not kept), one
// inside the world file is kept as it came.
struct Image {
  int width = 0;
  int height = 0;
  PixelKind kind = PixelKind::kColour;
  std::string file;              // empty for a picture inside the world file
  std::vector<uint8_t> encoded;  // only for a picture inside the world file
  mutable Pixels pixels{nullptr, nullptr};
};

// The pixels decoded at load the first time, freshly decoded after that;
// null when memory runs out, or when the file has gone or no longer holds
// the picture it held.
Pixels takePixels(const Image& image);

struct Texture {
  int image = -1;
  int wrapS = 0x2901;  // GL_REPEAT
  int wrapT = 0x2901;
};

enum class AlphaMode { kOpaque, kMask, kBlend };

struct Material {
  glm::vec4 baseColor{1.0f};
  int baseColorTexture = -1;
  glm::vec3 emissive{0.0f};
  int emissiveTexture = -1;
  AlphaMode alphaMode = AlphaMode::kOpaque;
  float alphaCutoff = 0.5f;
  bool doubleSided = false;
  bool unlit = false;  // KHR_materials_unlit
};

// Every node that is neither a light nor a camera: a body, a ring, a cloud
// shell, the star sphere, the Sun's glow, or an empty group.
struct ObjectNode {
  std::string name;
  int parent = -1;  // the nearest enclosing object, -1 for the world
  // Placement relative to the parent object.
  glm::dvec3 location{0.0};
  glm::dquat rotation{1.0, 0.0, 0.0, 0.0};
  glm::dvec3 scale{1.0};
  int mesh = -1;
  bool background = false;  // drawn around the camera, behind everything
  bool billboard = false;   // turned to face the camera, added to the picture
  bool hasAtmosphere = false;
  glm::vec3 atmosphere{0.0f};  // rim glow colour
};

struct LightNode {
  std::string name;
  glm::dvec3 position{0.0};
  glm::vec3 color{1.0f};
};

struct CameraNode {
  std::string name;
  glm::dvec3 position{0.0};
  glm::dquat rotation{1.0, 0.0, 0.0, 0.0};  // camera to world; looks along -z
  double fieldOfViewDegrees = 60;
};

struct World {
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<Primitive> primitives;
  std::vector<Mesh> meshes;
  std::vector<Image> images;
  std::vector<Texture> textures;
  std::vector<Material> materials;
  std::vector<ObjectNode> objects;  // parents come before their children
  std::vector<LightNode> lights;
  std::vector<CameraNode> cameras;
};

}  // namespace engine::gl
