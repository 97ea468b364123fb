// The presentation of the selected body in the scene and in the info box.
#include "view/presentation.h"

#include <array>
#include <span>

#include "engine/state3d.h"
#include "view/descriptions.h"

namespace view {
namespace {

// An object of the scene: a body's object, whose handle the model holds, or
// a companion (ring, cloud layer) looked up by name at every use.
struct SceneObject {
  int32_t Body = -1;
  const char* Name = nullptr;

  bool exists() const { return Body >= 0 || Name != nullptr; }
};

constexpr SceneObject body(int32_t index) { return {.Body = index}; }
constexpr SceneObject named(const char* name) { return {.Name = name}; }
constexpr SceneObject kNothing{};

// What the scene shows of one selection: the objects enabled, the cloud layer
// shown with Atmosphere on, and the objects NewLight1 and NewLight2 light.
struct BodyScene {
  std::span<const SceneObject> Group;
  const char* Cloud = nullptr;
  SceneObject FirstLit;
  SceneObject SecondLit;
};

constexpr SceneObject kTellusSystem[] = {body(3), body(5)};
constexpr SceneObject kJupiterSystem[] = {body(6), body(11), body(12), body(13),
                                          body(14)};
constexpr SceneObject kSaturnSystem[] = {body(7), body(15), body(16), body(17),
                                         named("Satring")};
// Seen from one of its moons, Saturn's ring comes first.
constexpr SceneObject kSaturnSystemFromAMoon[] = {named("Satring"), body(7),
                                                  body(15), body(16), body(17)};
constexpr SceneObject kNeptuneSystem[] = {body(9), body(18)};
constexpr SceneObject kPlutoSystem[] = {body(10), body(19)};
constexpr SceneObject kMercury[] = {body(1)};
constexpr SceneObject kVenus[] = {body(2)};
constexpr SceneObject kMars[] = {body(4)};
constexpr SceneObject kUranus[] = {body(8)};

// The Sun's lights are set apart (see lightTheSun); its group is empty.
const std::array<BodyScene, kBodyCount> kScenes = {{
    {{}, nullptr, kNothing, kNothing},                     // Sun
    {kMercury, nullptr, body(1), kNothing},                // Mercury
    {kVenus, "VenusCloud", body(2), kNothing},             // Venus
    {kTellusSystem, "TellusCloud", body(3), body(5)},      // Tellus
    {kMars, "MarsCloud", body(4), kNothing},               // Mars
    {kTellusSystem, "TellusCloud", body(3), body(5)},      // Moon
    {kJupiterSystem, nullptr, body(6), kNothing},          // Jupiter
    {kSaturnSystem, nullptr, body(7), named("Satring")},   // Saturn
    {kUranus, nullptr, body(8), kNothing},                 // Uranus
    {kNeptuneSystem, nullptr, body(9), body(18)},          // Neptune
    {kPlutoSystem, nullptr, body(10), body(19)},           // Pluto
    {kJupiterSystem, nullptr, body(6), body(11)},          // Io
    {kJupiterSystem, nullptr, body(6), body(12)},          // Europa
    {kJupiterSystem, nullptr, body(6), body(13)},          // Ganymedes
    {kJupiterSystem, nullptr, body(6), body(14)},          // Callisto
    {kSaturnSystemFromAMoon, nullptr, body(7), body(15)},  // Rhea
    {kSaturnSystemFromAMoon, nullptr, body(7), body(16)},  // Titan
    {kSaturnSystemFromAMoon, nullptr, body(7), body(17)},  // Japetus
    {kNeptuneSystem, nullptr, body(9), body(18)},          // Triton
    {kPlutoSystem, nullptr, body(10), body(19)},           // Charon
}};

constexpr std::array<const char*, 5> kLights = {
    "NewLight1", "NewLight2", "NewLight3", "NewLight4", "NewLight5"};
constexpr const char* kBodyLight = kLights[0];
constexpr const char* kCompanionLight = kLights[1];
constexpr const char* kCloudLight = kLights[2];

// The companions that All Objects Visible shows or hides with the bodies.
constexpr std::array<const char*, 4> kCompanions = {"Satring", "TellusCloud",
                                                    "MarsCloud", "VenusCloud"};

// The flag of STATE_light_disable.
constexpr int32_t kLightOff = 1;
constexpr int32_t kLightOn = 0;
constexpr int32_t kOptionOff = 1;  // item 1 of an option group
constexpr int32_t kOptionOn = 0;   // item 0 of an option group

int32_t handleOf(const ModelState& model, SceneObject object) {
  if (object.Name) return STATE_object_get_object_using_name(object.Name);
  if (object.Body == kSun) return model.PlanetObjects[10];
  if (object.Body <= 10) return model.PlanetObjects[object.Body - 1];
  return model.MoonObjects[object.Body - 11];
}

void switchLight(const char* light, int32_t off) {
  STATE_light_disable(STATE_light_get_using_name(light), off);
}

// The light is looked up before the object it is aimed at.
void aimLight(const ModelState& model, const char* light, SceneObject object) {
  const int32_t handle = STATE_light_get_using_name(light);
  STATE_light_set_entity_to_light(handle, handleOf(model, object));
}

// Every body but the Sun ("bigsun" is never touched here), the ring and the
// three cloud layers, shown or hidden together.
void showWholeSystem(const ModelState& model, bool shown) {
  const auto apply = shown ? STATE_object_enable : STATE_object_disable;
  for (int k = 0; k < 10; ++k) apply(model.PlanetObjects[k]);
  for (int32_t moon : model.MoonObjects) apply(moon);
  for (const char* name : kCompanions) {
    apply(STATE_object_get_object_using_name(name));
  }
}

void showCloud(const ModelState& model, const char* cloud, int32_t lightsOn) {
  STATE_object_enable(STATE_object_get_object_using_name(cloud));
  if (lightsOn == 1) {
    switchLight(kCloudLight, kLightOn);
    aimLight(model, kCloudLight, named(cloud));
  } else {
    STATE_object_remove_light(STATE_object_get_object_using_name(cloud));
  }
}

void lightTheBody(const ModelState& model, const BodyScene& scene,
                  int32_t lightsOn) {
  const bool companion = scene.SecondLit.exists();
  if (lightsOn == 1) {
    switchLight(kBodyLight, kLightOn);
    if (companion) switchLight(kCompanionLight, kLightOn);
    aimLight(model, kBodyLight, scene.FirstLit);
    if (companion) aimLight(model, kCompanionLight, scene.SecondLit);
  } else {
    STATE_object_remove_light(handleOf(model, scene.FirstLit));
    if (companion) STATE_object_remove_light(handleOf(model, scene.SecondLit));
  }
}

// With the Sun selected NewLight1 shines on no object in particular, or, with
// Light and Shadow off, every body loses its light.
void lightTheSun(const ModelState& model, int32_t lightsOn) {
  if (lightsOn == 1) {
    switchLight(kBodyLight, kLightOn);
    STATE_light_set_entity_to_light(STATE_light_get_using_name(kBodyLight), 0);
    return;
  }
  for (int32_t planet : model.PlanetObjects) STATE_object_remove_light(planet);
  for (int32_t moon : model.MoonObjects) STATE_object_remove_light(moon);
}

const std::array<BodyInfo, kBodyCount> kInfos = [] {
  constexpr std::array<std::string_view, kBodyCount> names = {
      "Sun",   "Mercury", "Venus",   "Tellus",    "Mars",
      "Moon",  "Jupiter", "Saturn",  "Uranus",    "Neptune",
      "Pluto", "Io",      "Europa",  "Ganymedes", "Callisto",
      "Rhea",  "Titan",   "Japetus", "Triton",    "Charon"};
  // The picture controls keep the layout's spelling.
  constexpr std::array<std::string_view, kBodyCount> pictures = {
      "sun",   "mercury", "Venus",   "tellus",    "Mars",
      "Moon",  "Jupiter", "Saturn",  "Uranus",    "Neptune",
      "Pluto", "io",      "europa",  "ganymedes", "callisto",
      "rhea",  "titan",   "japetus", "triton",    "charon"};
  std::array<BodyInfo, kBodyCount> infos;
  for (int32_t b = 0; b < kBodyCount; ++b) {
    infos[b] = {b, names[b], pictures[b], describeBody(b)};
  }
  return infos;
}();

}  // namespace

const BodyInfo& bodyInfo(int32_t body) { return kInfos.at(body); }

void PresentSelection(int32_t body, const ModelState& model,
                      const PresentationInputs& inputs, InfoBox& infoBox) {
  const BodyInfo& info = bodyInfo(body);
  const BodyScene& scene = kScenes[body];

  infoBox.hidePicturesExcept(info);
  for (const char* light : kLights) switchLight(light, kLightOff);
  showWholeSystem(model, inputs.ObjectsVisibleItem != kOptionOff);

  for (SceneObject object : scene.Group) {
    STATE_object_enable(handleOf(model, object));
  }
  infoBox.show(info);
  if (scene.Cloud && inputs.AtmosItem == kOptionOn) {
    showCloud(model, scene.Cloud, inputs.LightsOn);
  }
  if (body == kSun) {
    lightTheSun(model, inputs.LightsOn);
  } else {
    lightTheBody(model, scene, inputs.LightsOn);
  }
}

}  // namespace view
