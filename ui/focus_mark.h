// SPDX-License-Identifier: GPL-2.0-or-later
// A clear mark around the control that has the keyboard: a bright frame two
// pixels wide, drawn over the control's surroundings by a widget of its own,
// so no control's look or style changes. It shows while the keyboard moves
// the focus (Tab, arrows) and hides when the mouse takes it, as desktops
// mark focus only for those who use the keyboard.
#pragma once

#include <QPointer>
#include <QWidget>

namespace ui {

class FocusMark : public QWidget {
 public:
  // Marks the focused controls inside `window`.
  explicit FocusMark(QWidget* window);

  // The control now marked, or nullptr.
  QWidget* marked() const { return marked_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void mark(QWidget* control);
  void follow();

  QWidget* window_;
  QPointer<QWidget> marked_;
};

}  // namespace ui
