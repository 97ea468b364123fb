// SPDX-License-Identifier: GPL-2.0-or-later
// Builds a glTF 2.0 document: meshes, materials, textures, nodes, lights and
// a camera, with all vertex data in one buffer embedded as a base64 data URI,
// so a world is one file beside its Bitmaps/ folder. Identical vertex data
// (the normals, map coordinates and triangles that spheres of one fineness
// share) is stored once.
#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "world/meshes.h"

namespace world {

using Json = nlohmann::ordered_json;

enum class Wrap { kRepeatAround, kClamp };

class GltfBuilder {
 public:
  // The index of a new image, referred to by its file name in Bitmaps/.
  int addTexture(const std::string& bitmap, Wrap wrap);
  int addMaterial(Json material);
  int addMesh(const std::string& name, const Mesh& mesh, int material);
  // A mesh of several parts, each with its own material.
  struct Part {
    const Mesh& mesh;
    int material;
  };
  int addMesh(const std::string& name, const std::vector<Part>& parts);
  // Adds to mesh `mesh` a list of points, each with its light in linear RGB
  // (its COLOR_0).
  using Triple = std::array<float, 3>;
  void addPoints(int mesh, const std::vector<Triple>& positions,
                 const std::vector<Triple>& lights, int material);
  int addNode(Json node);
  // A point light at `place`, and the node that holds it.
  int addPointLight(const std::string& name,
                    const std::array<double, 3>& place);
  int addPerspectiveCamera(const std::string& name,
                           const std::array<double, 3>& place,
                           double fieldOfViewDegrees);

  // The finished document; every node is in the one scene.
  Json document() const;

 private:
  int addAccessor(const std::string& bytes, int componentType, size_t count,
                  const char* type, int target, const Json& bounds);
  int addSampler(Wrap wrap);
  Json primitive(const Mesh& mesh, int material);

  Json images_ = Json::array(), samplers_ = Json::array();
  Json textures_ = Json::array(), materials_ = Json::array();
  Json meshes_ = Json::array(), nodes_ = Json::array();
  Json accessors_ = Json::array(), bufferViews_ = Json::array();
  Json lights_ = Json::array(), cameras_ = Json::array();
  std::string buffer_;
  std::map<Wrap, int> samplerOf_;
  std::map<std::string, int> accessorOf_;  // by type and content
};

}  // namespace world
