// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/radio_group.h"

#include <QButtonGroup>
#include <QFocusEvent>
#include <QGridLayout>
#include <QPainter>
#include <QRadioButton>
#include <algorithm>

namespace ui {
namespace {

// Between the last row of items and the frame's bottom line.
constexpr int kItemsBottomMargin = 1;

}  // namespace

QString frameStyle(RadioGroup::Frame frame) {
  const char* border = frame == RadioGroup::Frame::Flat ? "1px solid #808080"
                                                        : "2px groove #a0a0a0";
  return QString(
             "QGroupBox { border: %1; margin-top: 6px; color: white;"
             " background-color: black; }"
             // The items' captions are laid out for a narrower face than
             // ours: the indicator and the title sit close to the frame.
             "QRadioButton { color: white; spacing: 3px; }"
             // The platform's indicator draws its dot in the text colour on
             // a white well, which white text makes invisible.
             "QRadioButton::indicator { width: 9px; height: 9px;"
             " border: 1px solid #c0c0c0; border-radius: 5px;"
             " background-color: black; }"
             "QRadioButton::indicator:checked { background-color:"
             " qradialgradient(cx:0.5, cy:0.5, radius:0.5, fx:0.5, fy:0.5,"
             " stop:0 white, stop:0.5 white, stop:0.6 black, stop:1 black); }"
             "QRadioButton::indicator:disabled { border-color: #707070; }"
             "QRadioButton:disabled { color: #a0a0a0; }"
             "QGroupBox::title { subcontrol-origin: margin; left: 4px;"
             " padding: 0px; }")
      .arg(border);
}

RadioGroup::RadioGroup(QWidget* parent, const QString& caption,
                       const QStringList& items, int columns, Frame frame)
    : QGroupBox(caption, parent),
      group_(new QButtonGroup(this)),
      grid_(new QGridLayout(this)),
      columns_(std::max(1, columns)) {
  setStyleSheet(frameStyle(frame));
  grid_->setContentsMargins(3, 8, 2, kItemsBottomMargin);
  grid_->setSpacing(0);
  const int count = static_cast<int>(items.size());
  const int rows = (count + columns_ - 1) / columns_;
  for (int i = 0; i < count; ++i) {
    auto* button = new QRadioButton(items[i], this);
    button->setFocusPolicy(Qt::TabFocus);
    // The style sheet polishes the button with the application's font, not
    // the face it would inherit from its parents.
    button->setFont(font());
    group_->addButton(button, i);
    button->installEventFilter(this);
    grid_->addWidget(button, i % rows, i / rows);
    buttons_.push_back(button);
  }
  connect(group_, &QButtonGroup::idClicked, this,
          [this](int id) { userClicked(id); });
}

void RadioGroup::paintEvent(QPaintEvent* event) {
  // The style sheet paints black only inside the frame; the title strip
  // above it must hide what lies beneath as well (RGSun beneath RGLight).
  QPainter(this).fillRect(rect(), Qt::black);
  QGroupBox::paintEvent(event);
}

void RadioGroup::raiseFrameBottom(int pixels) {
  setStyleSheet(styleSheet() +
                QString("QGroupBox { margin-bottom: %1px; }").arg(pixels));
  QMargins margins = grid_->contentsMargins();
  margins.setBottom(kItemsBottomMargin + pixels);
  grid_->setContentsMargins(margins);
}

bool RadioGroup::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn && index_ >= 0 &&
      watched != buttons_[index_]) {
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) {
      buttons_[index_]->setFocus(reason);
    }
  }
  return QGroupBox::eventFilter(watched, event);
}

void RadioGroup::setClickHandler(std::function<void()> handler) {
  onClick_ = std::move(handler);
}

void RadioGroup::setItemIndex(int index) {
  index = std::clamp(index, -1, itemCount() - 1);
  if (index == index_) return;
  index_ = index;
  showIndex();
  if (onClick_) onClick_();
}

void RadioGroup::userClicked(int id) {
  // The button group has already checked the clicked button.
  if (id == index_) return;
  index_ = id;
  if (onClick_) onClick_();
}

void RadioGroup::showIndex() {
  if (index_ >= 0) {
    buttons_[index_]->setChecked(true);
    return;
  }
  // An exclusive group cannot uncheck its last checked button.
  group_->setExclusive(false);
  for (QRadioButton* button : buttons_) button->setChecked(false);
  group_->setExclusive(true);
}

}  // namespace ui
