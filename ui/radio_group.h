// SPDX-License-Identifier: GPL-2.0-or-later
// A captioned group of radio buttons chosen by index, arranged in columns
// that fill top to bottom.
//
// setItemIndex() from code runs the click handler when the index changes,
// also while the group is disabled; the same index runs nothing. Indices are
// clamped to -1 .. itemCount() - 1, -1 meaning nothing is chosen. A user's
// click on the chosen item runs nothing either.
#pragma once

#include <QGroupBox>
#include <QStringList>
#include <functional>
#include <vector>

class QButtonGroup;
class QGridLayout;
class QRadioButton;

namespace ui {

class RadioGroup : public QGroupBox {
 public:
  enum class Frame { Flat, ThreeD };

  RadioGroup(QWidget* parent, const QString& caption, const QStringList& items,
             int columns = 1, Frame frame = Frame::Flat);

  int itemIndex() const { return index_; }
  void setItemIndex(int index);
  int itemCount() const { return static_cast<int>(buttons_.size()); }
  QRadioButton* button(int index) const { return buttons_.at(index); }
  int columns() const { return columns_; }

  // Runs on every change of the index, by the user or by code.
  void setClickHandler(std::function<void()> handler);

  // Draws the frame's bottom line `pixels` above the group's bottom edge,
  // its items above it: for a group whose lowest rows a later sibling or a
  // separator covers.
  void raiseFrameBottom(int pixels);

 protected:
  void paintEvent(QPaintEvent* event) override;
  // Tab into the group lands on the chosen item, as in other toolkits;
  // the arrows then move the choice.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void userClicked(int id);
  void showIndex();

  std::vector<QRadioButton*> buttons_;
  QButtonGroup* group_;
  QGridLayout* grid_;
  int columns_;
  int index_ = -1;
  std::function<void()> onClick_;
};

// The look of a white-on-black group box and its radio buttons. Flat: a
// single line; three-dimensional: an etched (lowered, then raised) frame.
// The caption sits on the frame's top line.
QString frameStyle(RadioGroup::Frame frame);

}  // namespace ui
