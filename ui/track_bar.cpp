// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/track_bar.h"

#include <QPainter>
#include <QSignalBlocker>
#include <QStyleOptionSlider>

namespace ui {
namespace {

// Light enough to read on the black panels, darker than their texts.
const QColor kTickColour(0x90, 0x90, 0x90);
// The rows of the ticks: below the handle, and above a caption that starts
// right under the bar.
constexpr int kTickTop = 14;
constexpr int kTickBottom = 16;

}  // namespace

TrackBar::TrackBar(QWidget* parent, int minimum, int maximum, int position)
    : QSlider(Qt::Horizontal, parent) {
  setRange(minimum, maximum);
  setValue(position);
  setTickPosition(QSlider::TicksBelow);
  setTickInterval(1);
  setSingleStep(1);
  setCursor(Qt::PointingHandCursor);
  // Code changes are made with signals blocked, so this sees only the user's.
  connect(this, &QSlider::valueChanged, this, [this] {
    if (onChange_) onChange_();
  });
}

void TrackBar::setPosition(int position) {
  const QSignalBlocker quiet(this);
  setValue(position);
}

void TrackBar::setChangeHandler(std::function<void()> handler) {
  onChange_ = std::move(handler);
}

void TrackBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QStyleOptionSlider option;
  initStyleOption(&option);
  // The style would draw the ticks in a shade of the background, unseen on
  // black: they are drawn here instead.
  option.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
  style()->drawComplexControl(QStyle::CC_Slider, &option, &painter, this);
  paintTicks(painter, option);
}

// A tick under the handle's centre at each position it can take; where
// units lie closer than a pixel they merge into a band.
void TrackBar::paintTicks(QPainter& painter,
                          const QStyleOptionSlider& option) const {
  const int handle =
      style()->pixelMetric(QStyle::PM_SliderLength, &option, this);
  const int span =
      style()->pixelMetric(QStyle::PM_SliderSpaceAvailable, &option, this);
  painter.setPen(kTickColour);
  int drawnAt = -1;
  for (int value = minimum(); value <= maximum(); value += tickInterval()) {
    const int x = handle / 2 + QStyle::sliderPositionFromValue(
                                   minimum(), maximum(), value, span);
    if (x == drawnAt) continue;
    painter.drawLine(x, kTickTop, x, kTickBottom);
    drawnAt = x;
  }
}

}  // namespace ui
