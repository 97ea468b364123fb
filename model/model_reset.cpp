// SPDX-License-Identifier: GPL-2.0-or-later
#include "model/model_reset.h"

#include "engine/state3d.h"
#include "model/body_motion.h"
#include "model/catalogue.h"

// Brings the model and its engine objects to their start state, with resetModelState fixing the
// order. The model-wide values come first, since fillOrbits needs BodyMax and BodySizeScale and
// the camera needs OrbitPlaneZ. The camera also reads the Sun's X and Y, so it follows fillOrbits.
void setModelWideValues(ModelState& model, int trackSpeedPosition,
                        int rotateSpeedPosition) {
  model.OrbitScale = kStartOrbitScale;
  model.OrbitPlaneZ = kOrbitPlaneZ;
  model.BodyMax = 19;
  model.OrbitSpeedBase = orbitSpeedBaseOf(trackSpeedPosition);
  model.SpinSpeed = spinSpeedOf(rotateSpeedPosition);
  model.BodySizeScale = kBodySizeScale;
}

void fillOrbits(ModelState& model, const RandomSource& random) {
  // BodyMax 19 makes lastEntry() 19, so the loop covers all 20 entries; with BodyMax still 0 it
  // would reach only entry 0.
  for (int entry = 0; entry <= model.lastEntry(); ++entry) {
    model.Orbits[entry].Phase = random(1, 300);
  }
  BodyOrbit& sun = model.orbitOf(kSun);
  // Replaces the Phase the loop drew for entry 19. That draw still uses up a number, so skipping
  // it would shift the radii a seeded generator gives.
  sun.Phase = 0;
  sun.X = kSunX;
  sun.Y = kSunY;
  sun.RadiusX = random(0, 1);
  sun.RadiusY = random(0, 1);
  setSpeeds(model, SpeedTable::Reset);
  for (int body = 0; body < kBodyCount; ++body) {
    model.orbitOf(body).Size =
        kCatalogue[body].sizeFactor * model.BodySizeScale;
  }
}

void placeCameraAtStart(const ModelState& model, int32_t camera) {
  const BodyOrbit& sun = model.orbitOf(kSun);
  STATE_camera_set_location(camera, sun.X, sun.Y, model.OrbitPlaneZ + 10000);
  STATE_camera_rotate_y(camera, 23.0, 2);
}

void fetchBodyObjects(ModelState& model) {
  for (int body : kObjectFetchOrder) {
    model.objectOf(body) =
        STATE_object_get_object_using_name(kCatalogue[body].objectName);
  }
}

void applyTilts() {
  for (const Tilt& tilt : kTilts) {
    const int32_t object = STATE_object_get_object_using_name(tilt.objectName);
    STATE_object_rotate_y(object, tilt.degrees, 1);
  }
}

void resetModelState(ModelState& model, const ResetControls& controls,
                     const RandomSource& random) {
  setModelWideValues(model, controls.trackSpeedPosition,
                     controls.rotateSpeedPosition);
  fillOrbits(model, random);
  placeCameraAtStart(model, controls.camera);
  fetchBodyObjects(model);
  applyTilts();
  applySpins(model.SpinSpeed);
}
