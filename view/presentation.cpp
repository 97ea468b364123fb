// SPDX-License-Identifier: GPL-2.0-or-later
// The presentation of the selected body in the scene and in the info box.
#include "view/presentation.h"

#include <array>
#include <span>

#include "engine/state3d.h"
#include "model/catalogue.h"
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

constexpr SceneObject kTellusSystem[] = {body(kTellus), body(kMoon)};
constexpr SceneObject kJupiterSystem[] = {body(kJupiter), body(kIo),
                                          body(kEuropa), body(kGanymedes),
                                          body(kCallisto)};
constexpr SceneObject kSaturnSystem[] = {
    body(kSaturn), body(kRhea), body(kTitan), body(kJapetus), named("Satring")};
// Seen from one of its moons, Saturn's ring comes first.
constexpr SceneObject kSaturnSystemFromAMoon[] = {
    named("Satring"), body(kSaturn), body(kRhea), body(kTitan), body(kJapetus)};
constexpr SceneObject kNeptuneSystem[] = {body(kNeptune), body(kTriton)};
constexpr SceneObject kPlutoSystem[] = {body(kPluto), body(kCharon)};
constexpr SceneObject kMercurySystem[] = {body(kMercury)};
constexpr SceneObject kVenusSystem[] = {body(kVenus)};
constexpr SceneObject kMarsSystem[] = {body(kMars)};
constexpr SceneObject kUranusSystem[] = {body(kUranus)};

// Each body's scene, in body order. The Sun's lights are set apart (see
// lightTheSun); its group is empty.
const std::array<BodyScene, kBodyCount> kScenes = {{
    {{}, nullptr, kNothing, kNothing},
    {kMercurySystem, nullptr, body(kMercury), kNothing},
    {kVenusSystem, "VenusCloud", body(kVenus), kNothing},
    {kTellusSystem, "TellusCloud", body(kTellus), body(kMoon)},
    {kMarsSystem, "MarsCloud", body(kMars), kNothing},
    {kTellusSystem, "TellusCloud", body(kTellus), body(kMoon)},
    {kJupiterSystem, nullptr, body(kJupiter), kNothing},
    {kSaturnSystem, nullptr, body(kSaturn), named("Satring")},
    {kUranusSystem, nullptr, body(kUranus), kNothing},
    {kNeptuneSystem, nullptr, body(kNeptune), body(kTriton)},
    {kPlutoSystem, nullptr, body(kPluto), body(kCharon)},
    {kJupiterSystem, nullptr, body(kJupiter), body(kIo)},
    {kJupiterSystem, nullptr, body(kJupiter), body(kEuropa)},
    {kJupiterSystem, nullptr, body(kJupiter), body(kGanymedes)},
    {kJupiterSystem, nullptr, body(kJupiter), body(kCallisto)},
    {kSaturnSystemFromAMoon, nullptr, body(kSaturn), body(kRhea)},
    {kSaturnSystemFromAMoon, nullptr, body(kSaturn), body(kTitan)},
    {kSaturnSystemFromAMoon, nullptr, body(kSaturn), body(kJapetus)},
    {kNeptuneSystem, nullptr, body(kNeptune), body(kTriton)},
    {kPlutoSystem, nullptr, body(kPluto), body(kCharon)},
}};

constexpr const char* kBodyLight = kLights[0];
constexpr const char* kCompanionLight = kLights[1];
constexpr const char* kCloudLight = kLights[2];

// The flag of STATE_light_disable.
constexpr int32_t kLightOff = 1;
constexpr int32_t kLightOn = 0;
constexpr int32_t kOptionOff = 1;  // item 1 of an option group
constexpr int32_t kOptionOn = 0;   // item 0 of an option group

int32_t handleOf(const ModelState& model, SceneObject object) {
  if (object.Name) return STATE_object_get_object_using_name(object.Name);
  return model.objectOf(object.Body);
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
  for (const char* name : kCompanionObjects) {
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
  std::array<BodyInfo, kBodyCount> infos;
  for (int32_t b = 0; b < kBodyCount; ++b) {
    infos[b] = {b, kCatalogue[b].name, kBodyPictures[b].control,
                describeBody(b)};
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
