// SPDX-License-Identifier: GPL-2.0-or-later
// The mouse over the 3D view: the wheel zooms, a vertical drag changes the
// height of view and a click selects the body under the pointer, each
// through the window's own controls (see TForm1::zoomByWheel and the rest).
#pragma once

#include <QObject>
#include <QPoint>

class TForm1;
class QWidget;

namespace app {

class ViewMouse : public QObject {
 public:
  // Watches `view`, whose child it becomes.
  ViewMouse(TForm1& form, QWidget* view);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TForm1& form_;
  QWidget* view_;
  int wheelTurned_ = 0;  // eighths of a degree short of a whole notch
  bool pressed_ = false;
  bool dragging_ = false;
  QPoint pressedAt_;
  int heightAtPress_ = 0;
};

}  // namespace app
