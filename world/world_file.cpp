// SPDX-License-Identifier: GPL-2.0-or-later
#include "world/world_file.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include "world/gltf_builder.h"
#include "world/map_storage.h"
#include "world/meshes.h"

namespace world {

namespace {

using Place = std::array<double, 3>;

// Where a body stands before the program first moves it: every body on the
// +y side of its centre, as at orbit angle 0, clear of its centre.
Place layoutPlace(const Body& b) {
  if (!b.centre) return kSunPlace;
  const Body& centre = body(b.centre);
  Place at = layoutPlace(centre);
  at[1] += kStartOrbitScale * b.distanceFactor;
  if (centre.centre) at[1] += radiusOf(centre) + 2 * radiusOf(b);
  return at;
}

Json translation(Place at) { return {at[0], at[1], at[2]}; }

// Every sphere is the one unit sphere of its fineness, sized by its node:
// the file and the engine then hold its vertices once, not once per body.
Json scale(double radius) { return {radius, radius, radius}; }
// A turn about x, as a glTF quaternion (x, y, z, w).
Json tiltAboutX(double degrees) {
  const double half = degrees * std::numbers::pi / 360;
  return {std::sin(half), 0.0, 0.0, std::cos(half)};
}

Json textureRef(int texture) { return {{"index", texture}}; }

// A texture, and the colour its material multiplies it by.
struct MapRef {
  int texture = -1;
  Tint tint{1, 1, 1};
};

bool tinted(const MapRef& map) { return map.tint != Tint{1, 1, 1}; }

// A glTF rotation (x, y, z, w) that leans +z by `degrees` towards -x, about
// y: where the program's turn of a body about its y axis by 90 degrees less
// its tilt brings that body's pole (-x).
Json leaningTowardsMinusX(double degrees) {
  const double half = -degrees / 2 * std::numbers::pi / 180;
  return {0.0, std::sin(half), 0.0, std::cos(half)};
}

// A lit, rough, non-metallic surface with its map.
Json surfaceMaterial(const std::string& name, const MapRef& map) {
  Json material = {{"name", name},
                   {"pbrMetallicRoughness",
                    {{"baseColorTexture", textureRef(map.texture)},
                     {"metallicFactor", 0.0},
                     {"roughnessFactor", 1.0}}}};
  if (tinted(map)) {
    material["pbrMetallicRoughness"]["baseColorFactor"] = {
        map.tint[0], map.tint[1], map.tint[2], 1.0};
  }
  return material;
}

Json unlit(Json material) {
  material["extensions"] = {{"KHR_materials_unlit", Json::object()}};
  return material;
}

Json blended(Json material, bool doubleSided) {
  material["alphaMode"] = "BLEND";
  if (doubleSided) material["doubleSided"] = true;
  return material;
}

class WorldBuilder {
 public:
  WorldBuilder(const WorldForm& form, MapMaker& maps, BitmapFolder& bitmaps)
      : form_(form), maps_(maps), bitmaps_(bitmaps) {}

  Json build() {
    for (const Body& b : bodies()) addBody(b);
    addRing();
    addCloudShell("TellusCloud", "tellus", kTellusCloudLift,
                  maps_.tellusClouds(form_.mapLimit));
    addCloudShell("VenusCloud", "venus", kVenusCloudLift,
                  maps_.venusClouds(form_.mapLimit));
    addCloudShell("MarsCloud", "mars", kMarsCloudLift,
                  maps_.marsClouds(form_.mapLimit));
    addSky();
    addSunDisc();
    addSunGlow();
    for (int light = 1; light <= 5; ++light) {
      gltf_.addPointLight("NewLight" + std::to_string(light), kSunPlace);
    }
    gltf_.addPerspectiveCamera(
        "camera", {kSunPlace[0], kSunPlace[1], kSunPlace[2] + 10000}, 90);
    return gltf_.document();
  }

 private:
  // Each map is written by what it holds (see map_storage.h).
  MapRef texture(const std::string& name, const QImage& image, Wrap wrap) {
    return texture(name, asStored(image), wrap);
  }

  MapRef texture(const std::string& name, const StoredMap& stored, Wrap wrap) {
    return {gltf_.addTexture(
                bitmaps_.put(name + form_.bitmapSuffix, stored.image), wrap),
            stored.tint};
  }

  Mesh unitSphere(Pole pole) const {
    return globe(1.0, form_.sphereSegments, form_.sphereSegments / 2, pole);
  }

  QSize limitOf(const Body& b) const {
    const bool large =
        std::ranges::count(kLargeMapBodies, std::string_view(b.node)) > 0;
    return large ? form_.largeMapLimit : form_.mapLimit;
  }

  // A map of one hue may be larger than one in colour (form_.greyLimit):
  // `map` is made within the colour limit, and made again larger if it is of
  // one hue.
  StoredMap stored(const QImage& made,
                   const std::function<QImage(QSize)>& make) {
    StoredMap map = asStored(made);
    if (!ofOneHue(map) || made.width() >= form_.greyLimit.width()) return map;
    StoredMap larger = asStored(make(form_.greyLimit));
    return ofOneHue(larger) ? larger : map;
  }

  void addBody(const Body& b) {
    const StoredMap map =
        stored(maps_.surface(b, limitOf(b)),
               [&](QSize limit) { return maps_.surface(b, limit); });
    Json material =
        surfaceMaterial(b.node, texture(b.bitmap, map, Wrap::kRepeatAround));
    if (!b.centre) material = unlit(std::move(material));
    if (std::string(b.node) == "tellus") addCityLights(material);
    const int surface = gltf_.addMaterial(material);
    if (!b.centre) sunMaterial_ = surface;
    Json node = {
        {"name", b.node},
        {"mesh", gltf_.addMesh(b.node, unitSphere(Pole::kMinusX), surface)},
        {"translation", translation(layoutPlace(b))},
        {"scale", scale(radiusOf(b))}};
    if (b.atmosphere) node["extras"] = {{"atmosphere", *b.atmosphere}};
    if (std::string(b.node) == "saturn") {
      node["rotation"] = tiltAboutX(kSaturnTiltDegrees);
    }
    gltf_.addNode(std::move(node));
  }

  // The lights of Tellus's cities, shown on its night side only.
  void addCityLights(Json& material) {
    const auto made = maps_.tellusNight(form_.nightLightsLimit);
    if (!made) return;
    const StoredMap lights =
        stored(*made, [&](QSize limit) { return *maps_.tellusNight(limit); });
    const MapRef map = texture("tellus-night", lights, Wrap::kRepeatAround);
    material["emissiveTexture"] = textureRef(map.texture);
    material["emissiveFactor"] = {map.tint[0], map.tint[1], map.tint[2]};
  }

  // The ring is lit by the Sun on the face it reaches; it lies in Saturn's
  // equator.
  void addRing() {
    const double saturnRadius = radiusOf(body("saturn"));
    const MapRef map = texture("satring", maps_.saturnRing(), Wrap::kClamp);
    Place at = layoutPlace(body("saturn"));
    at[2] -= 50;
    gltf_.addNode(
        {{"name", "Satring"},
         {"mesh", gltf_.addMesh(
                      "Satring",
                      annulus(kRingInner * saturnRadius,
                              kRingOuter * saturnRadius, form_.sphereSegments),
                      gltf_.addMaterial(
                          blended(surfaceMaterial("Satring", map), true)))},
         {"translation", translation(at)},
         {"rotation", tiltAboutX(kSaturnTiltDegrees)}});
  }

  // The shell's pole (+z) leans as its planet's does once the program has
  // stood the planet up, so the shell's spin about its own z turns the
  // clouds with the ground below them.
  void addCloudShell(const std::string& name, const char* planet, double lift,
                     const QImage& clouds) {
    const std::string bitmap = std::string(planet) + "-clouds";
    const MapRef map = texture(bitmap, clouds, Wrap::kRepeatAround);
    const Body& below = body(planet);
    Json node = {
        {"name", name},
        {"mesh", gltf_.addMesh(name, unitSphere(Pole::kPlusZ),
                               gltf_.addMaterial(blended(
                                   surfaceMaterial(name, map), false)))},
        {"translation", translation(layoutPlace(below))},
        {"scale", scale(radiusOf(below) * lift)}};
    if (const double tilt = axialTiltOf(planet); tilt != 0) {
      node["rotation"] = leaningTowardsMinusX(tilt);
    }
    gltf_.addNode(std::move(node));
  }

  // The sky: the Milky Way's glow on the six faces of a cube, and the stars
  // as points of light in front of it.
  void addSky() {
    const std::vector<QImage> maps = maps_.skyFaces(form_.skyFaceSide);
    std::vector<Mesh> faces;
    // Each face is flat, a square of the cube, so two triangles map it
    // exactly: a finer grid would only cost the rasteriser more triangles.
    for (int f = 0; f < kSkyFaces; ++f) {
      faces.push_back(skyFace(f, kSkyRadius, 1));
    }
    std::vector<GltfBuilder::Part> parts;
    for (int f = 0; f < kSkyFaces; ++f) {
      Json material = unlit(
          surfaceMaterial("Stars", texture("stars-" + std::to_string(f),
                                           StoredMap{maps[f]}, Wrap::kClamp)));
      material["doubleSided"] = true;
      parts.push_back({faces[f], gltf_.addMaterial(material)});
    }
    const int mesh = gltf_.addMesh("Stars", parts);
    std::vector<GltfBuilder::Triple> places, lights;
    for (const Star& star : maps_.stars(form_.stars)) {
      const Vector& d = star.direction;
      places.push_back({float(d[0] * kSkyRadius), float(d[1] * kSkyRadius),
                        float(d[2] * kSkyRadius)});
      lights.push_back(star.light);
    }
    gltf_.addPoints(mesh, places, lights,
                    gltf_.addMaterial(unlit({{"name", "Starlight"}})));
    gltf_.addNode({{"name", "Stars"},
                   {"mesh", mesh},
                   {"extras", {{"background", true}}}});
  }

  // Drawn with the big Sun's map; never turned, so its pole is up.
  void addSunDisc() {
    gltf_.addNode({{"name", "SunDisc"},
                   {"mesh", gltf_.addMesh("SunDisc", unitSphere(Pole::kPlusZ),
                                          sunMaterial_)},
                   {"translation", translation(kSunPlace)},
                   {"scale", scale(kSunDiscRadius)}});
  }

  void addSunGlow() {
    const MapRef map = texture("sunglow", maps_.sunGlow(), Wrap::kClamp);
    gltf_.addNode(
        {{"name", "SunGlow"},
         {"mesh",
          gltf_.addMesh("SunGlow", square(kSunGlowHalfSize),
                        gltf_.addMaterial(blended(
                            unlit(surfaceMaterial("SunGlow", map)), true)))},
         {"translation", translation(kSunPlace)},
         {"extras", {{"billboard", true}}}});
  }

  const WorldForm& form_;
  MapMaker& maps_;
  BitmapFolder& bitmaps_;
  GltfBuilder gltf_;
  int sunMaterial_ = -1;
};

}  // namespace

void writeWorld(const WorldForm& form, MapMaker& maps, BitmapFolder& bitmaps,
                const std::string& runtimeFolder) {
  const Json world = WorldBuilder(form, maps, bitmaps).build();
  const std::string text = world.dump(1) + "\n";
  writeFile(runtimeFolder + "/" + form.file,
            QByteArray(text.data(), qsizetype(text.size())));
}

}  // namespace world
