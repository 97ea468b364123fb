// SPDX-License-Identifier: GPL-2.0-or-later
#include "tests/e2e/screen_reading.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace e2e {
namespace {

// A plain text must match almost to the pixel: a caption that differs in
// one digit scores about 0.96. Over a picture, a few of its pixels may
// happen to have the ink's colour.
constexpr double kPlainMatch = 0.985;
constexpr double kPictureMatch = 0.9;
constexpr int kSolidCoverage = 230;
constexpr int kClearCoverage = 10;
constexpr int kInkTolerance = 60;

struct DrawnText {
  QImage expected;  // the text in its ink on the plain colour
  QImage coverage;  // white on black: how much of each pixel is glyph
  double ink = 0;   // how far `expected` lies from the plain colour
  int solid = 0;    // pixels wholly glyph
  QRect inked;      // the pixels that are more than a trace of glyph
};

int channelDifference(QRgb a, QRgb b) {
  return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
         std::abs(qBlue(a) - qBlue(b));
}

int largestChannelDifference(QRgb a, QRgb b) {
  return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                   std::abs(qBlue(a) - qBlue(b))});
}

const QRgb* row(const QImage& image, int y) {
  return reinterpret_cast<const QRgb*>(image.constScanLine(y));
}

// The text drawn from `shift` pixels right of its box's left edge: Qt
// places glyphs at fractions of a pixel (a caption centred on a button).
QImage draw(const TextStyle& style, const QString& text, qreal shift,
            QColor ink, QColor ground) {
  const QFontMetrics metrics(style.font);
  const int flags = Qt::AlignLeft | Qt::AlignTop |
                    (style.wrapWidth > 0 ? Qt::TextWordWrap : 0);
  const QRect box =
      style.wrapWidth > 0
          ? metrics.boundingRect(QRect(0, 0, style.wrapWidth, 100000), flags,
                                 text)
          : QRect(0, 0, metrics.horizontalAdvance(text) + 1, metrics.height());
  QImage image(std::max(box.width(), style.wrapWidth) + 1, box.height(),
               QImage::Format_RGB32);
  image.fill(ground);
  QPainter painter(&image);
  painter.setFont(style.font);
  painter.setPen(ink);
  painter.drawText(QRectF(shift, 0, image.width() - 1, image.height()), flags,
                   text);
  return image;
}

DrawnText drawShifted(const TextStyle& style, const QString& text,
                      qreal shift) {
  DrawnText drawn;
  drawn.expected = draw(style, text, shift, style.ink, style.plain);
  drawn.coverage = draw(style, text, shift, Qt::white, Qt::black);
  for (int y = 0; y < drawn.expected.height(); ++y) {
    for (int x = 0; x < drawn.expected.width(); ++x) {
      drawn.ink +=
          channelDifference(row(drawn.expected, y)[x], style.plain.rgb());
      const int glyph = qGray(row(drawn.coverage, y)[x]);
      if (glyph >= kSolidCoverage) ++drawn.solid;
      if (glyph > kClearCoverage) drawn.inked |= QRect(x, y, 1, 1);
    }
  }
  return drawn;
}

// The text at each 32nd of a pixel: Qt places each glyph at a fraction of
// a pixel of its own, so a caption that starts between eighths draws some
// glyphs differently from either.
std::vector<DrawnText> drawText(const TextStyle& style, const QString& text) {
  constexpr int kShifts = 32;
  std::vector<DrawnText> shifts;
  for (int shift = 0; shift < kShifts; ++shift) {
    shifts.push_back(drawShifted(style, text, double(shift) / kShifts));
  }
  return shifts;
}

// The scores below fall with every pixel that disagrees, so each gives up
// (and returns something below `giveUpBelow`) as soon as it cannot reach
// it: most places of a search are left after a few pixels.

// 1 - (how far the screen is from the drawn text) / (how far the text is
// from its plain ground): 1 when they match, 0 or less for another text.
// The text's own columns count, with one of the ground on either side: a
// frame line may run on beside a title or an item.
double plainScore(const QImage& screen, QPoint corner, const DrawnText& text,
                  double giveUpBelow) {
  if (text.ink <= 0) return 0;
  const double allowed = (1 - giveUpBelow) * text.ink;
  const int left = std::max(0, text.inked.left() - 1);
  const int right = std::min(text.expected.width() - 1, text.inked.right() + 1);
  double off = 0;
  for (int y = 0; y < text.expected.height(); ++y) {
    const QRgb* expected = row(text.expected, y);
    const QRgb* shown = row(screen, corner.y() + y) + corner.x();
    for (int x = left; x <= right; ++x) {
      off += channelDifference(shown[x], expected[x]);
    }
    if (off > allowed) return -1;
  }
  return 1.0 - off / text.ink;
}

// 1 - (pixels where the screen disagrees with the drawn text) / (the
// glyphs' solid pixels). A solid pixel must show the ink, a pixel clear of
// any glyph must not; edges, partly glyph, tell nothing on an unknown
// ground.
double pictureScore(const QImage& screen, QPoint corner, const DrawnText& text,
                    QColor ink, double giveUpBelow) {
  if (text.solid == 0) return 0;
  const double allowed = (1 - giveUpBelow) * text.solid;
  int disagreed = 0;
  for (int y = 0; y < text.coverage.height(); ++y) {
    const QRgb* coverage = row(text.coverage, y);
    const QRgb* shown = row(screen, corner.y() + y) + corner.x();
    for (int x = 0; x < text.coverage.width(); ++x) {
      const int glyph = qGray(coverage[x]);
      const bool isSolid = glyph >= kSolidCoverage;
      if (!isSolid && glyph > kClearCoverage) continue;
      const bool inked =
          largestChannelDifference(shown[x], ink.rgb()) <= kInkTolerance;
      if (inked != isSolid) ++disagreed;
    }
    if (disagreed > allowed) return -1;
  }
  return 1.0 - double(disagreed) / text.solid;
}

double neededScore(const TextStyle& style) {
  return style.backdrop == TextStyle::Backdrop::Plain ? kPlainMatch
                                                      : kPictureMatch;
}

struct Match {
  double score = -1;
  QRect inked;  // on the screen
};

// Where in `corners` the text matches best, if it matches well enough.
Match bestMatch(const QImage& screen, QRect corners, const TextStyle& style,
                const std::vector<DrawnText>& shifts) {
  Match best;
  for (const DrawnText& text : shifts) {
    for (int y = corners.top(); y <= corners.bottom(); ++y) {
      for (int x = corners.left(); x <= corners.right(); ++x) {
        const QRect box(QPoint(x, y), text.expected.size());
        if (x < 0 || y < 0 || !screen.rect().contains(box)) continue;
        const double enough = std::max(neededScore(style), best.score);
        const double score =
            style.backdrop == TextStyle::Backdrop::Plain
                ? plainScore(screen, {x, y}, text, enough)
                : pictureScore(screen, {x, y}, text, style.ink, enough);
        if (score > best.score) {
          best = {score, text.inked.translated(x, y)};
        }
      }
    }
  }
  return best;
}

}  // namespace

QFont windowFont(int pixels, bool bold) {
  QFont font("DejaVu Sans Condensed");
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

std::optional<QString> readText(const QImage& screen, QRect corners,
                                const TextStyle& style,
                                const QStringList& candidates) {
  std::optional<QString> read;
  double best = neededScore(style);
  for (const QString& candidate : candidates) {
    const double score =
        bestMatch(screen, corners, style, drawText(style, candidate)).score;
    if (score >= best) {
      best = score;
      read = candidate;
    }
  }
  return read;
}

std::optional<QRect> findText(const QImage& screen, QRect corners,
                              const TextStyle& style, const QString& text) {
  const Match match = bestMatch(screen, corners, style, drawText(style, text));
  if (match.score < neededScore(style)) return std::nullopt;
  return match.inked;
}

bool showsText(const QImage& screen, QRect corners, const TextStyle& style,
               const QString& text) {
  return readText(screen, corners, style, {text}).has_value();
}

LitColour litColour(const QImage& image, QRect area, int darkLimit) {
  double red = 0, green = 0, blue = 0;
  int lit = 0, all = 0;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      const QRgb pixel = image.pixel(x, y);
      ++all;
      if (std::max({qRed(pixel), qGreen(pixel), qBlue(pixel)}) <= darkLimit) {
        continue;
      }
      ++lit;
      red += qRed(pixel);
      green += qGreen(pixel);
      blue += qBlue(pixel);
    }
  }
  if (lit == 0) return {};
  return {QColor(int(red / lit), int(green / lit), int(blue / lit)),
          double(lit) / all};
}

double meanDifference(const QImage& screen, QRect area, const QImage& picture,
                      QPoint pictureCorner) {
  double sum = 0;
  for (int y = 0; y < area.height(); ++y) {
    for (int x = 0; x < area.width(); ++x) {
      sum += channelDifference(
          screen.pixel(area.left() + x, area.top() + y),
          picture.pixel(pictureCorner.x() + x, pictureCorner.y() + y));
    }
  }
  return sum / (3.0 * area.width() * area.height());
}

Chroma chromaOf(QColor colour) {
  const double total = colour.red() + colour.green() + colour.blue();
  if (total <= 0) return {1 / 3.0, 1 / 3.0, 1 / 3.0};
  return {colour.red() / total, colour.green() / total, colour.blue() / total};
}

double chromaDistance(Chroma a, Chroma b) {
  return std::hypot(a.red - b.red, a.green - b.green, a.blue - b.blue);
}

}  // namespace e2e
