// SPDX-License-Identifier: GPL-2.0-or-later
// The window's orbit step, which the frame tick runs while Freeze All is off.
#include "app/form.h"
#include "model/orbit_step.h"

void TForm1::StepOrbits() { stepOrbits(model); }
