// SPDX-License-Identifier: GPL-2.0-or-later
// The window's menu buttons: the toggles of the panels and Freeze All, and
// Quit.
#include <QGroupBox>
#include <QPushButton>

#include "app/form.h"
#include "panels/menu_buttons.h"
#include "ui/panel.h"
#include "ui/radio_group.h"
#include "ui/track_bar.h"

namespace {

QString toggleCaption(std::string_view what, bool on) {
  return QString::fromStdString(panels::toggleCaption(what, on));
}

}  // namespace

void TForm1::Button1Click() { close(); }

// The help panel lies outside the menu area, so it goes too; Button2 keeps
// its caption, and its next click finds the panel hidden and shows it.
void TForm1::Button4Click() {
  showHelpPanel(false);
  Panelmenu->setVisible(Panelmenu->isHidden());
}

void TForm1::FreezebuttonClick() {
  Bankbar->setPosition(0);
  const bool freeze = panels.Frozen != 1;
  Freezebutton->setText(toggleCaption("Freeze All", freeze));
  panels.Frozen = freeze ? 1 : 0;
  Panelfreeze->setVisible(freeze);
}

// The preferences lie over the object selector and the info box.
void TForm1::Button5Click() {
  const bool show = Panelpref->isHidden();
  Button5->setText(toggleCaption("Preferences", show));
  RGobj->setVisible(!show);
  GBobj->setVisible(!show);
  Panelpref->setVisible(show);
}

void TForm1::Button2Click() {
  const bool show = Panelhelp->isHidden();
  Button2->setText(toggleCaption("Help / Hint / Credits", show));
  showHelpPanel(show);
}
