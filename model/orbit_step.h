// SPDX-License-Identifier: GPL-2.0-or-later
// One step of the orbits: every body moves on along its circle and every
// body, cloud shell and the ring is placed at its new spot in the world.
#pragma once

#include "model/model_state.h"

// The radius of body b's circle (b = 1..19) at the model's OrbitScale and
// sizes: the scaled distance, and for a moon a third of its planet's size
// and, but for the Moon, its own size.
double orbitRadius(const ModelState& model, int body);

// Recomputes the orbit radii from OrbitScale, moves bodies 1..19 about their
// centres and advances their angles, then makes the 24 placements, looking
// the ring and the cloud shells up by name, and hides the big Sun object.
// The Sun stays where the reset put it. Fixed work, no allocation.
void stepOrbits(ModelState& model);
