// SPDX-License-Identifier: GPL-2.0-or-later
// A horizontal slider with a tick below it at every unit, light on the
// panels' black.
//
// setPosition() from code clamps into the range and runs no handler; every
// move by the user (drag, click on the groove, key press) runs the change
// handler, a drag once per position it passes.
#pragma once

#include <QSlider>
#include <functional>

class QPainter;
class QStyleOptionSlider;

namespace ui {

class TrackBar : public QSlider {
 public:
  TrackBar(QWidget* parent, int minimum, int maximum, int position);

  int position() const { return value(); }
  void setPosition(int position);
  void setChangeHandler(std::function<void()> handler);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void paintTicks(QPainter& painter, const QStyleOptionSlider& option) const;

  std::function<void()> onChange_;
};

}  // namespace ui
