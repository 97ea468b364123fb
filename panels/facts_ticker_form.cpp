// SPDX-License-Identifier: GPL-2.0-or-later
// The window's facts ticker, run by the timer Timerfact.
#include <QLabel>

#include "app/form.h"
#include "panels/facts_ticker.h"

void TForm1::TimerfactTimer() {
  panels.FactIndex = panels::factToShow(panels.FactIndex, Listfact.size());
  Labelfact->setText(Listfact.at(panels.FactIndex));
  ++panels.FactIndex;
}
