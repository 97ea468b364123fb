// SPDX-License-Identifier: GPL-2.0-or-later
#include "tests/e2e/window_texts.h"

#include <gtest/gtest.h>

#include <QFontMetrics>

#include "tests/e2e/screen_places.h"
#include "view/descriptions.h"

namespace e2e {

using namespace places;

// Turns the window's captions into values a test can compare: each reader pairs a text style with
// a small area of possible top-left corners and lets readText or showsText draw the text and look
// for it there. A reader with a list of candidates returns nothing when none of them matches, so a
// value outside its list is never reported.
TextStyle captionOnBlack(int pixels, bool bold) {
  return {windowFont(pixels, bold), Qt::white, TextStyle::Backdrop::Plain,
          Qt::black};
}

// The plain colour keeps its default, as the picture score looks only at the ink and the glyph
// coverage.
TextStyle captionOnPicture(int pixels, bool bold) {
  return {windowFont(pixels, bold), Qt::white, TextStyle::Backdrop::Picture};
}

TextStyle buttonCaption() {
  // Black on the button's shaded face.
  return {windowFont(11), Qt::black, TextStyle::Backdrop::Picture};
}

// The corner itself plus `slack` pixels each way: around({100, 50}, 3) spans x 97 to 103 and y 47
// to 53.
QRect around(QPoint corner, int slack) {
  return {corner - QPoint(slack, slack), QSize(2 * slack + 1, 2 * slack + 1)};
}

namespace {

// The corners at which a caption centred in `box` may start.
QRect centredIn(QRect box, const TextStyle& style, const QString& text) {
  const QFontMetrics metrics(style.font);
  // A text 80 wide and 14 high in a box centred at (200, 100) should start at (160, 93).
  const QPoint corner =
      box.center() -
      QPoint(metrics.horizontalAdvance(text) / 2, metrics.height() / 2);
  return around(corner, 5);
}

}  // namespace

void clickItem(const XDisplay& display, const QImage& shot, QRect area,
               const QString& caption) {
  // `area` bounds the caption's top-left corner, not the whole item. A miss ends only this
  // function, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
  const auto item = findText(shot, area, captionOnBlack(), caption);
  ASSERT_TRUE(item.has_value()) << "no item " << caption.toStdString();
  display.click(item->center());
}

bool buttonReads(const QImage& shot, QRect button, const QString& caption) {
  return showsText(shot, centredIn(button, buttonCaption(), caption),
                   buttonCaption(), caption);
}

std::optional<QString> nameShown(const QImage& shot) {
  return readText(shot, around(kName), captionOnPicture(13, true),
                  {"Sun", "Jupiter", "..."});
}

QString description(int body) {
  const std::string_view text = view::describeBody(body);
  return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

std::optional<QString> descriptionShown(const QImage& shot) {
  TextStyle style = captionOnPicture(11, true);
  // The lines must break where the window breaks them, or no candidate would match.
  style.wrapWidth = kDescriptionWidth;
  return readText(shot, around(kDescription, 3), style,
                  {description(0), description(kJupiter)});
}

std::optional<int> sliderValueShown(const QImage& shot, QPoint caption,
                                    const QString& quantity,
                                    std::initializer_list<int> values) {
  QStringList candidates;
  for (int value : values) {
    candidates << QString("MIN---%1 (%2)---MAX").arg(quantity).arg(value);
  }
  const auto read =
      readText(shot, around(caption), captionOnBlack(), candidates);
  if (!read) return std::nullopt;
  // "MIN---Model Scale (85)---MAX" is cut to "85)---MAX", then to "85"; `quantity` must therefore
  // hold no parenthesis.
  return read->section('(', 1).section(')', 0, 0).toInt();
}

std::optional<int> modelScaleShown(const QImage& shot) {
  return sliderValueShown(shot, kModelScaleCaption, "Model Scale",
                          {2, 75, 76, 80, 85, 95, 1000});
}

std::optional<int> zoomScaleShown(const QImage& shot) {
  return sliderValueShown(shot, kZoomScaleCaption, "Zoom Scale",
                          {80, 89, 90, 91, 100});
}

// The picture style accepts pixels within 60 of the ink in each channel, which lets the shade
// pass.
bool selectorShown(const QImage& shot) {
  // Group box titles are drawn a shade off white.
  return showsText(shot, around(kSelectorCaption, 8),
                   captionOnPicture(11, false),
                   "Select object and explore the Solar System");
}

}  // namespace e2e
