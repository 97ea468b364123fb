// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/view_mouse.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

#include "app/form.h"
#include "engine/state3d.h"
#include "model/catalogue.h"  // the body indices
#include "model/model_state.h"
#include "ui/radio_group.h"
#include "ui/track_bar.h"
#include "view/object_selection.h"

namespace {

// One notch of a wheel turns it 15 degrees, in eighths of a degree.
constexpr int kNotch = 120;
// A drag over the whole height of the screen sweeps the Height of View
// through its range.
constexpr int kHeightPerPixel = 20;

// The companions of bodies: a click on one selects its body.
struct Companion {
  const char* object;
  int32_t body;
};
constexpr Companion kCompanions[] = {{"Satring", kSaturn},
                                     {"TellusCloud", kTellus},
                                     {"MarsCloud", kMars},
                                     {"VenusCloud", kVenus}};

}  // namespace

namespace app {

ViewMouse::ViewMouse(TForm1& form, QWidget* view)
    : QObject(view), form_(form), view_(view) {
  view->installEventFilter(this);
}

bool ViewMouse::eventFilter(QObject* watched, QEvent* event) {
  if (watched != view_) return false;
  switch (event->type()) {
    case QEvent::Wheel: {
      wheelTurned_ += static_cast<QWheelEvent*>(event)->angleDelta().y();
      const int notches = wheelTurned_ / kNotch;
      wheelTurned_ -= notches * kNotch;
      if (notches != 0) form_.runGuarded([&] { form_.zoomByWheel(notches); });
      return true;
    }
    case QEvent::MouseButtonPress: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() != Qt::LeftButton) return false;
      pressed_ = true;
      dragging_ = false;
      pressedAt_ = mouse->position().toPoint();
      heightAtPress_ = form_.Angledist->position();
      return true;
    }
    case QEvent::MouseMove: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      if (!pressed_) return false;
      const QPoint moved = mouse->position().toPoint() - pressedAt_;
      dragging_ = dragging_ ||
                  moved.manhattanLength() >= QApplication::startDragDistance();
      if (dragging_) {
        form_.runGuarded(
            [&] { form_.dragHeightOfView(heightAtPress_, -moved.y()); });
      }
      return true;
    }
    case QEvent::MouseButtonRelease: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      if (!pressed_ || mouse->button() != Qt::LeftButton) return false;
      pressed_ = false;
      if (!dragging_ && view_->width() > 0 && view_->height() > 0) {
        const QPointF at = mouse->position();
        form_.runGuarded([&] {
          form_.selectBodyAt(
              {at.x() / view_->width(), at.y() / view_->height()});
        });
      }
      return true;
    }
    default:
      return false;
  }
}

}  // namespace app

// Forward turns zoom in: a smaller field of view. One notch moves the slider
// as far as a notch over the slider itself does.
void TForm1::zoomByWheel(int notches) {
  if (!EngineReady) return;
  const int step = QApplication::wheelScrollLines() * ZoomScale->singleStep();
  ZoomScale->setValue(ZoomScale->value() - notches * step);
}

// Up raises the camera above the plane of the orbits.
void TForm1::dragHeightOfView(int startPosition, int pixelsUp) {
  if (!EngineReady) return;
  Angledist->setValue(startPosition + pixelsUp * kHeightPerPixel);
}

void TForm1::selectBodyAt(const QPointF& fraction) {
  if (!EngineReady || !services_.pick) return;
  const int32_t object =
      services_.pick(CameraHandle, fraction.x(), fraction.y());
  if (object == 0) return;
  int32_t body = -1;
  for (int32_t b = 0; b < kBodyCount && body < 0; ++b) {
    if (model.objectOf(b) == object) body = b;
  }
  for (const Companion& companion : kCompanions) {
    if (body < 0 &&
        STATE_object_get_object_using_name(companion.object) == object) {
      body = companion.body;
    }
  }
  // The same item as its radio button: a new one runs RGobjClick, the
  // chosen one nothing.
  if (body >= 0) RGobj->setItemIndex(view::itemOfBody(body));
}
