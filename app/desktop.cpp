// SPDX-License-Identifier: GPL-2.0-or-later
// The window as a Linux desktop expects it: the application title in task
// bars and window lists, full screen on the primary screen or a framed
// window (F11, Escape), the keys that quit and keep a picture of the view,
// a Tab order that follows the layout and a clear mark on the focused
// control.
#include <QGuiApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QWindow>

#include "app/form.h"
#include "ui/focus_mark.h"
#include "ui/panel.h"
#include "ui/radio_group.h"
#include "ui/track_bar.h"

namespace {

constexpr QSize kFramedSize(1024, 768);

// Controls that a panel lies over take no Tab while it is shown: the
// preferences cover the selector, the bank angle the orbit speed.
class CoveredFromTab : public QObject {
 public:
  CoveredFromTab(QObject* owner, QWidget* cover, std::vector<QWidget*> covered)
      : QObject(owner), cover_(cover), covered_(std::move(covered)) {
    for (QWidget* control : covered_)
      policies_.push_back(control->focusPolicy());
    cover->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Show || event->type() == QEvent::Hide) {
      const bool covering = cover_->isVisibleTo(cover_->parentWidget());
      for (size_t i = 0; i < covered_.size(); ++i) {
        covered_[i]->setFocusPolicy(covering ? Qt::NoFocus : policies_[i]);
      }
    }
    return false;
  }

 private:
  QWidget* cover_;
  std::vector<QWidget*> covered_;
  std::vector<Qt::FocusPolicy> policies_;
};

}  // namespace

void TForm1::showFullScreenWindow() {
  const QScreen* primary = QGuiApplication::primaryScreen();
  setWindowFlag(Qt::FramelessWindowHint, true);
  // Covers the screen also where no window manager maximises it.
  setGeometry(primary->availableGeometry());
  showMaximized();
  // Until Tab moves it the window itself holds the keyboard, so the first
  // Tab goes to the first control.
  if (focusWidget() == nullptr) setFocus(Qt::OtherFocusReason);
}

void TForm1::showFramedWindow() {
  QRect frame(QPoint(), kFramedSize);
  frame.moveCenter(
      QGuiApplication::primaryScreen()->availableGeometry().center());
  setWindowFlag(Qt::FramelessWindowHint, false);
  showNormal();
  setGeometry(frame);
}

bool TForm1::isFullScreenWindow() const {
  return windowFlags().testFlag(Qt::FramelessWindowHint);
}

void TForm1::toggleFullScreen() {
  if (isFullScreenWindow()) {
    showFramedWindow();
  } else {
    showFullScreenWindow();
  }
}

// The form's caption is the program's own value (the model reset writes
// "1"); task bars and window lists show the application title instead,
// whatever the caption becomes and whenever the native window is made.
void TForm1::showApplicationTitle() {
  QWindow* window = windowHandle();
  if (window == nullptr) return;
  const auto keepTitle = [window] {
    if (window->title() != kApplicationTitle)
      window->setTitle(kApplicationTitle);
  };
  if (!window->property("heliovexTitle").toBool()) {
    window->setProperty("heliovexTitle", true);
    connect(window, &QWindow::windowTitleChanged, this, keepTitle);
  }
  keepTitle();
}

void TForm1::buildDesktop() {
  const auto key = [this](QKeySequence sequence, std::function<void()> action) {
    connect(new QShortcut(sequence, this), &QShortcut::activated, this,
            [this, action] { runGuarded(action); });
  };
  key(Qt::Key_F11, [this] { toggleFullScreen(); });
  key(Qt::Key_Escape, [this] {
    if (isFullScreenWindow()) showFramedWindow();
  });
  key(QKeySequence(Qt::CTRL | Qt::Key_Q), [this] { Button1Click(); });
  key(QKeySequence(Qt::CTRL | Qt::Key_S), [this] { saveViewPicture(); });
  key(Qt::Key_Print, [this] { saveViewPicture(); });
  new ui::FocusMark(this);
  buildTabOrder();
}

// The menu buttons from top to bottom, the selector's items, then the
// preferences in reading order; hidden and disabled controls are passed by.
void TForm1::buildTabOrder() {
  // The window can hold the keyboard itself (see showFullScreenWindow), so
  // its activation does not choose a control, which it would do while the
  // menu button is still disabled.
  setFocusPolicy(Qt::ClickFocus);
  std::vector<QWidget*> chain = {Button4, Freezebutton, Button5, Button2,
                                 Button1};
  const auto addItems = [&chain](ui::RadioGroup* group) {
    for (int i = 0; i < group->itemCount(); ++i)
      chain.push_back(group->button(i));
  };
  addItems(RGobj);
  for (ui::RadioGroup* group :
       {RG3D, RGGFX, RGLight, RGAtmos, RGObjectsVisible, RGWorld}) {
    addItems(group);
  }
  chain.insert(chain.end(), {TrackSpeed, Bankbar, ModelScale, RotateSpeed,
                             Angledist, ZoomScale, Button8, ButtonSave});
  // The Sun option lies wholly under Light and Shadow: no one reaches it.
  for (int i = 0; i < RGSun->itemCount(); ++i) {
    RGSun->button(i)->setFocusPolicy(Qt::NoFocus);
  }
  for (size_t i = 1; i < chain.size(); ++i) {
    setTabOrder(chain[i - 1], chain[i]);
  }
  std::vector<QWidget*> selector;
  for (int i = 0; i < RGobj->itemCount(); ++i)
    selector.push_back(RGobj->button(i));
  // Owned by the window: the panels' children are their stacking order.
  new CoveredFromTab(this, Panelpref, selector);
  new CoveredFromTab(this, Panelfreeze, {TrackSpeed});
}
