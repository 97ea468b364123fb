// The display options of the preferences panel.
#include "app/form.h"
#include "engine/state3d.h"
#include "ui/radio_group.h"

void TForm1::RG3DClick() {
  if (RG3D->itemIndex() == 0) {
    STATE_3D_card_use(1);
    return;
  }
  STATE_3D_card_use(0);
  RGAtmos->setItemIndex(1);
  RGAtmosClick();
}

// The body presentation reads RGAtmos on every tick; nothing to do here.
void TForm1::RGAtmosClick() {}
