// SPDX-License-Identifier: GPL-2.0-or-later
// The model's share of the window's reset: the model-wide values, the random
// start of every orbit, the camera's start place, the bodies' handles and
// the tilt and spin of every object, which the window's reset runs among the
// steps that set its controls.
#pragma once

#include <cstdint>
#include <functional>

#include "model/model_state.h"

// A whole number from lo to hi inclusive, each equally likely (the window's
// seeded generator unless a test gives its own).
using RandomSource = std::function<int(int lo, int hi)>;

// OrbitScale, OrbitPlaneZ and BodySizeScale from the catalogue, BodyMax 19,
// and OrbitSpeedBase and SpinSpeed from the two controls' current positions.
void setModelWideValues(ModelState& model, int trackSpeedPosition,
                        int rotateSpeedPosition);

// A random Phase of 1..300 for each entry in storage order; the Sun in its
// place with Phase 0 and each radius a random 0 or 1; every Speed
// from the reset table and every Size from BodySizeScale.
void fillOrbits(ModelState& model, const RandomSource& random);

// Puts the camera 10000 above the Sun and turns it.
void placeCameraAtStart(const ModelState& model, int32_t camera);

// Fetches PlanetObjects and MoonObjects by name, in their storage order.
void fetchBodyObjects(ModelState& model);

// The axial tilts of kTilts, each object looked up by name just before.
void applyTilts();

// Everything above, in the reset's order, ending with the spins from the
// new SpinSpeed.
struct ResetControls {
  int trackSpeedPosition;
  int rotateSpeedPosition;
  int32_t camera;
};
void resetModelState(ModelState& model, const ResetControls& controls,
                     const RandomSource& random);
