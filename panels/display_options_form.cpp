// SPDX-License-Identifier: GPL-2.0-or-later
// The window's display options of the preferences panel.
#include "app/form.h"
#include "engine/state3d.h"
#include "panels/display_options.h"
#include "ui/radio_group.h"

void TForm1::RG3DClick() {
  if (RG3D->itemIndex() == panels::kOptionOnItem) {
    STATE_3D_card_use(1);
    return;
  }
  STATE_3D_card_use(0);
  RGAtmos->setItemIndex(1);
  RGAtmosClick();
}

void TForm1::RGGFXClick() {
  const panels::Resolution chosen = panels::resolutionOf(RGGFX->itemIndex());
  STATE_engine_set_picture_quality(chosen.pixels());
  STATE_engine_set_resolution(chosen.width, chosen.height, panels::kColourBits);
}

// Only switching the Sun off acts: nothing ever enables its engine object
// again, and the orbit step keeps it disabled anyway.
void TForm1::RGSunClick() {
  if (RGSun->itemIndex() != panels::kOptionOnItem) {
    STATE_object_disable(model.objectOf(kSun));
  }
}

// The body presentation applies the flag on its next tick.
void TForm1::RGLightClick() {
  panels.LightsOn = panels::lightsOnFor(RGLight->itemIndex());
}

// The body presentation reads RGAtmos and RGObjectsVisible on every tick;
// nothing to do here.
void TForm1::RGAtmosClick() {}
void TForm1::RGObjectsVisibleClick() {}
