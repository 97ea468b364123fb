// SPDX-License-Identifier: GPL-2.0-or-later
// A plain rectangular panel: its own background colour and, when framed, a
// raised inner bevel inside a lowered outer bevel.
#pragma once

#include <QColor>
#include <QWidget>

namespace ui {

class Panel : public QWidget {
 public:
  enum class Frame { Flat, Framed };

  Panel(QWidget* parent, Frame frame, QColor colour = Qt::black);
  Frame frame() const { return frame_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Frame frame_;
};

}  // namespace ui
