#include "ui/track_bar.h"

#include <QSignalBlocker>

namespace ui {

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

}  // namespace ui
