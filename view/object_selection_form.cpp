// SPDX-License-Identifier: GPL-2.0-or-later
// The window's object selector: a chosen item becomes the selection, and the
// line picture over the info box starts its reveal again.
#include "app/form.h"
#include "ui/radio_group.h"
#include "view/object_selection.h"

void TForm1::RGobjClick() {
  StartLineReveal();
  const view::ObjectItemEffect effect =
      view::RGobjClick(RGobj->itemIndex(), view);
  if (!effect.ChangesSelection) return;
  view.AllSelected = effect.AllSelected;
  if (effect.TurnsSunOptionOn) RGSun->setItemIndex(0);
  view.SelectedBody = effect.SelectedBody;
}
