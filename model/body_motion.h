// SPDX-License-Identifier: GPL-2.0-or-later
// What both the model reset and the preference controls set: the orbit
// speeds from the speed control's position, and the spin of every spinning
// object from the rotation control's position.
#pragma once

#include "model/catalogue.h"
#include "model/model_state.h"

// OrbitSpeedBase for a TrackSpeed position: 0 down to -10 over 0..10000.
double orbitSpeedBaseOf(int trackSpeedPosition);

// SpinSpeed for a RotateSpeed position: 0..10 over 0..100.
double spinSpeedOf(int rotateSpeedPosition);

// Gives bodies 1..19 their Speed from `table` and OrbitSpeedBase. The Sun's
// Speed and every Phase stay, so the bodies go on from where they stand.
void setSpeeds(ModelState& model, SpeedTable table);

// The spin calls of kSpins, in order, each object looked up by name just
// before its call.
void applySpins(double spinSpeed);
