// The display options of the preferences panel.
#include "app/form.h"
#include "engine/state3d.h"
#include "ui/radio_group.h"

namespace {

// The engine's picture quality is the resolution's pixel count.
struct Resolution {
  int32_t width;
  int32_t height;
};
constexpr Resolution kResolutions[] = {{800, 600}, {1024, 768}};
// This option always asks for full colour, whatever the engine start set.
constexpr int32_t kColourBits = 32;

}  // namespace

void TForm1::RG3DClick() {
  if (RG3D->itemIndex() == 0) {
    STATE_3D_card_use(1);
    return;
  }
  STATE_3D_card_use(0);
  RGAtmos->setItemIndex(1);
  RGAtmosClick();
}

void TForm1::RGGFXClick() {
  const Resolution& chosen = kResolutions[RGGFX->itemIndex() == 0 ? 0 : 1];
  STATE_engine_set_picture_quality(chosen.width * chosen.height);
  STATE_engine_set_resolution(chosen.width, chosen.height, kColourBits);
}

// Only switching the Sun off acts: nothing ever enables its engine object
// again, and the orbit step keeps it disabled anyway.
void TForm1::RGSunClick() {
  if (RGSun->itemIndex() != 0) STATE_object_disable(model.PlanetObjects[10]);
}

// The body presentation applies the flag on its next tick.
void TForm1::RGLightClick() {
  panels.LightsOn = RGLight->itemIndex() == 0 ? 1 : 0;
}

// The body presentation reads RGAtmos and RGObjectsVisible on every tick;
// nothing to do here.
void TForm1::RGAtmosClick() {}
void TForm1::RGObjectsVisibleClick() {}
