// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/focus_mark.h"

#include <QApplication>
#include <QFocusEvent>
#include <QPainter>

namespace ui {
namespace {

constexpr int kWidth = 2;
// Amber reads well on the black panels and on the white of a button.
const QColor kColour(255, 190, 0);

bool byKeyboard(Qt::FocusReason reason) {
  return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
         reason == Qt::ShortcutFocusReason;
}

}  // namespace

FocusMark::FocusMark(QWidget* window) : QWidget(window), window_(window) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
  setFocusPolicy(Qt::NoFocus);
  hide();
  qApp->installEventFilter(this);
}

bool FocusMark::eventFilter(QObject* watched, QEvent* event) {
  auto* widget = qobject_cast<QWidget*>(watched);
  if (widget == nullptr || widget == this) return false;
  switch (event->type()) {
    case QEvent::FocusIn: {
      // Arrows move the focus within a group for another reason; that
      // keeps the keyboard's mark.
      const auto reason = static_cast<QFocusEvent*>(event)->reason();
      const bool keyboard =
          byKeyboard(reason) || (reason == Qt::OtherFocusReason && marked_);
      if (keyboard && widget->window() == window_) {
        mark(widget);
      } else if (reason == Qt::MouseFocusReason) {
        mark(nullptr);
      }
      break;
    }
    case QEvent::MouseButtonPress:
      if (widget->window() == window_) mark(nullptr);
      break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
      if (widget == marked_) follow();
      break;
    default:
      break;
  }
  return false;
}

void FocusMark::mark(QWidget* control) {
  marked_ = control;
  follow();
}

// Lies just outside the control, above its siblings, and goes with it.
void FocusMark::follow() {
  if (marked_ == nullptr || !marked_->isVisible() ||
      marked_->parentWidget() == nullptr) {
    hide();
    return;
  }
  setParent(marked_->parentWidget());
  setGeometry(marked_->geometry().adjusted(-kWidth, -kWidth, kWidth, kWidth));
  raise();
  show();
}

void FocusMark::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(QPen(kColour, kWidth));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(QRectF(rect()).adjusted(kWidth / 2.0, kWidth / 2.0,
                                           -kWidth / 2.0, -kWidth / 2.0));
}

}  // namespace ui
