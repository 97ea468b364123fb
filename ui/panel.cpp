// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/panel.h"

#include <QPainter>

namespace ui {
namespace {

// One bevel of width 1 along the edges of `r`.
void drawBevel(QPainter& painter, QRect r, QColor topLeft, QColor bottomRight) {
  painter.setPen(topLeft);
  painter.drawLine(r.topLeft(), r.topRight());
  painter.drawLine(r.topLeft(), r.bottomLeft());
  // The second pen is drawn last, so it takes the two corners both pairs of lines share.
  painter.setPen(bottomRight);
  painter.drawLine(r.bottomLeft(), r.bottomRight());
  painter.drawLine(r.topRight(), r.bottomRight());
}

}  // namespace

Panel::Panel(QWidget* parent, Frame frame, QColor colour)
    : QWidget(parent), frame_(frame) {
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, colour);
  palette.setColor(QPalette::WindowText, Qt::white);
  setPalette(palette);
  // A plain child widget does not paint its Window colour unless this is set.
  setAutoFillBackground(true);
}

void Panel::paintEvent(QPaintEvent*) {
  if (frame_ == Frame::Flat) return;
  QPainter painter(this);
  const QColor light(0xe0, 0xe0, 0xe0);
  const QColor dark(0x80, 0x80, 0x80);
  const QRect outer = rect();
  // Dark above and light below looks lowered; the swapped colours one pixel further in look
  // raised. In a panel 100 wide the vertical lines fall at 0 and 99, then 1 and 98.
  drawBevel(painter, outer, dark, light);
  drawBevel(painter, outer.adjusted(1, 1, -1, -1), light, dark);
}

}  // namespace ui
