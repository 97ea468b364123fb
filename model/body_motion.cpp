// SPDX-License-Identifier: GPL-2.0-or-later
#include "model/body_motion.h"

#include "engine/state3d.h"

// Turns control positions into orbit and spin speeds. Orbit speeds are written into the model,
// while spins go straight to the engine, so applySpins needs an installed backend.
double orbitSpeedBaseOf(int trackSpeedPosition) {
  return trackSpeedPosition * 0.01 * (-0.1);
}

double spinSpeedOf(int rotateSpeedPosition) {
  return rotateSpeedPosition * 0.1;
}

void setSpeeds(ModelState& model, SpeedTable table) {
  for (int body = 1; body < kBodyCount; ++body) {
    // With OrbitSpeedBase at -10, Io gets 2 * -10 = -20 from Reset and 4 * -10 = -40 from Control.
    model.orbitOf(body).Speed =
        speedFactorOf(body, table) * model.OrbitSpeedBase;
  }
}

namespace {

struct SpinRates {
  double x, y, z;
};

SpinRates spinRatesOf(SpinKind kind, double spinSpeed) {
  switch (kind) {
    case SpinKind::Cloud:
      return {-0.1, 0.1, spinSpeed};
    case SpinKind::Ring:
      return {0, 0, spinSpeed};
    case SpinKind::Body:
      // Adding 0 sends a standing body's rate as 0 rather than -0.
      return {-spinSpeed + 0.0, 0, 0};
  }
  // Each SpinKind returns above, so only a value outside the enumerators gets here and stands
  // still.
  return {0, 0, 0};
}

}  // namespace

void applySpins(double spinSpeed) {
  for (const Spin& spin : kSpins) {
    const int32_t object = STATE_object_get_object_using_name(spin.objectName);
    const SpinRates rates = spinRatesOf(spin.kind, spinSpeed);
    STATE_object_set_physics_rotation(object, 1, rates.x, rates.y, rates.z);
  }
}
