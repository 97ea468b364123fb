// SPDX-License-Identifier: GPL-2.0-or-later
// Reading what the window shows from a screenshot, without OCR: a text is
// read by drawing each candidate in the window's face with Qt (the same
// rasteriser the program uses, so a shown text matches to the pixel) and
// finding the one that the screen shows; colours and pictures by comparing
// regions.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>
#include <optional>

namespace e2e {

// The window's sans-serif face at a size in pixels.
QFont windowFont(int pixels, bool bold = false);

struct TextStyle {
  enum class Backdrop {
    Plain,    // a known plain colour: every pixel of the text box counts
    Picture,  // anything else (a picture, stars, a shaded button face):
              // the glyphs' solid pixels must show the ink, the pixels clear
              // of glyphs must not
  };
  QFont font;
  QColor ink = Qt::white;
  Backdrop backdrop = Backdrop::Plain;
  QColor plain = Qt::black;
  // Above 0: the text wraps at words within this width, as a label of a
  // fixed width shows it.
  int wrapWidth = 0;
};

// The candidate that the screen shows with its top-left corner somewhere in
// `corners`, or nothing when none is shown there.
std::optional<QString> readText(const QImage& screen, QRect corners,
                                const TextStyle& style,
                                const QStringList& candidates);

// Where `text` is shown with its top-left corner in `corners`: the box its
// glyphs cover.
std::optional<QRect> findText(const QImage& screen, QRect corners,
                              const TextStyle& style, const QString& text);

// Whether `text` is shown with its top-left corner in `corners`.
bool showsText(const QImage& screen, QRect corners, const TextStyle& style,
               const QString& text);

// The mean colour of the pixels of `area` brighter than `darkLimit` (0 to
// 255 in each channel's maximum), and their share of the area.
struct LitColour {
  QColor mean;
  double litShare = 0;
};
LitColour litColour(const QImage& image, QRect area, int darkLimit = 40);

// The mean difference per channel (0 to 255) between `area` of `screen` and
// the same-sized area of `picture` at `pictureCorner`.
double meanDifference(const QImage& screen, QRect area, const QImage& picture,
                      QPoint pictureCorner);

// The colour's shares of red, green and blue: its hue without brightness.
struct Chroma {
  double red, green, blue;
};
Chroma chromaOf(QColor colour);
double chromaDistance(Chroma a, Chroma b);

}  // namespace e2e
