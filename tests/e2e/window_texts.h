// SPDX-License-Identifier: GPL-2.0-or-later
// What the window's texts read on a screenshot: captions, the info box,
// the sliders' values; and the selector's items found by their text.
#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <initializer_list>
#include <optional>

#include "tests/e2e/screen_reading.h"
#include "tests/e2e/x_display.h"

namespace e2e {

// Text styles of the window.
TextStyle captionOnBlack(int pixels = 11, bool bold = false);
TextStyle captionOnPicture(int pixels, bool bold);
TextStyle buttonCaption();

inline constexpr int kSun = 0;  // bodies, not the selector's items
inline constexpr int kJupiter = 6;

// Where a text may start: a few pixels around its place in the layout.
QRect around(QPoint corner, int slack = 4);

// Clicks the item of the object selector (or of an option on the
// preferences) that reads `caption` in `area`.
void clickItem(const XDisplay& display, const QImage& shot, QRect area,
               const QString& caption);

bool buttonReads(const QImage& shot, QRect button, const QString& caption);
// The body the info box names, among the Sun and Jupiter.
std::optional<QString> nameShown(const QImage& shot);
QString description(int body);
// The description the info box shows, among the Sun's and Jupiter's.
std::optional<QString> descriptionShown(const QImage& shot);
// The value in "MIN---<quantity> (<value>)---MAX", among `values`.
std::optional<int> sliderValueShown(const QImage& shot, QPoint caption,
                                    const QString& quantity,
                                    std::initializer_list<int> values);
std::optional<int> modelScaleShown(const QImage& shot);
std::optional<int> zoomScaleShown(const QImage& shot);
bool selectorShown(const QImage& shot);

}  // namespace e2e
