// SPDX-License-Identifier: GPL-2.0-or-later
// The window's pictures, read back from the resource library the program
// links: their sizes, the animated Sun, the icon's colours, the mesh, and
// the portraits' bodies lit from the side.
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <set>
#include <vector>

#include "world/sun_gif.h"

namespace {

QByteArray resource(const QString& file) {
  QFile picture(":/pictures/" + file);
  if (!picture.open(QIODevice::ReadOnly)) return {};
  return picture.readAll();
}

QImage picture(const QString& file) { return QImage::fromData(resource(file)); }

constexpr const char* kPortraits[] = {
    "mercury.png", "venus.png",   "tellus.png",    "moon.png",     "mars.png",
    "jupiter.png", "saturn.png",  "uranus.png",    "neptune.png",  "pluto.png",
    "io.png",      "europa.png",  "ganymedes.png", "callisto.png", "rhea.png",
    "titan.png",   "japetus.png", "triton.png",    "charon.png"};

TEST(PicturesTest, EveryPictureHasTheSizeTheWindowLaysItOutAt) {
  const struct {
    const char* file;
    QSize size;
  } kPictures[] = {{"sun.gif", {117, 105}},      {"lines.png", {115, 146}},
                   {"bigstars.png", {200, 170}}, {"Image4.png", {695, 330}},
                   {"Image5.png", {201, 185}},   {"Image6.png", {300, 90}},
                   {"credit1.png", {90, 78}},    {"credit2.png", {61, 53}},
                   {"credit3.png", {78, 74}},    {"icon.png", {32, 32}}};
  for (const auto& p : kPictures) {
    SCOPED_TRACE(p.file);
    EXPECT_EQ(picture(p.file).size(), p.size);
  }
  for (const char* portrait : kPortraits) {
    SCOPED_TRACE(portrait);
    EXPECT_EQ(picture(portrait).size(), QSize(150, 112));
  }
}

// The mean of the brightest channel over a block: a lit ocean counts as
// bright as lit land.
double meanValue(const QImage& image, const QRect& block) {
  double sum = 0;
  for (int y = block.top(); y <= block.bottom(); ++y) {
    for (int x = block.left(); x <= block.right(); ++x) {
      const QRgb pixel = image.pixel(x, y);
      sum += std::max({qRed(pixel), qGreen(pixel), qBlue(pixel)});
    }
  }
  return sum / (block.width() * block.height());
}

// The body stands in the middle on a dark sky with its sunlit side to the
// right, where the info box's text leaves it uncovered. In a band across
// the middle, within 30 pixels of the centre (inside every body's disc and
// clear of Saturn's ring), the right third is in daylight and the left
// third in the night.
TEST(PicturesTest, EachPortraitShowsItsBodyLitFromTheSide) {
  for (const char* file : kPortraits) {
    SCOPED_TRACE(file);
    const QImage portrait = picture(file);
    ASSERT_EQ(portrait.size(), QSize(150, 112));
    std::vector<int> border;
    for (int x = 0; x < portrait.width(); ++x) {
      border.push_back(qGray(portrait.pixel(x, 0)));
      border.push_back(qGray(portrait.pixel(x, portrait.height() - 1)));
    }
    std::nth_element(border.begin(), border.begin() + border.size() / 2,
                     border.end());
    EXPECT_LT(border[border.size() / 2], 50) << "the sky is dark";
    const int top = portrait.height() / 2 - 10;
    const double night = meanValue(portrait, {45, top, 20, 20});
    const double day = meanValue(portrait, {85, top, 20, 20});
    EXPECT_GT(day, 1.5 * night + 10) << "day " << day << ", night " << night;
  }
}

// The mesh laid over `ground` as the window draws it.
QImage meshOver(const QImage& mesh, QColor ground) {
  QImage shown(mesh.size(), QImage::Format_RGB32);
  shown.fill(ground);
  QPainter painter(&shown);
  painter.drawImage(0, 0, mesh);
  return shown;
}

// The mesh over the info box's picture is a decoration, not a fault: a
// fine ruling that repeats every two pixels, shows as a mesh on black, and
// dims whatever lies beneath evenly, neither hiding nor missing a pixel of
// it (a mesh of opaque lines with clear holes shows as dots over a bright
// picture).
TEST(PicturesTest, TheMeshIsAFineEvenOverlay) {
  const QImage mesh =
      picture("lines.png").convertToFormat(QImage::Format_ARGB32);
  ASSERT_EQ(mesh.size(), QSize(115, 146));
  for (int y = 0; y < mesh.height(); ++y) {
    for (int x = 0; x < mesh.width(); ++x) {
      ASSERT_EQ(mesh.pixel(x, y), mesh.pixel(x % 2, y % 2)) << x << "," << y;
    }
  }

  const QImage onBlack = meshOver(mesh, Qt::black);
  const int line = qGray(onBlack.pixel(0, 0));
  const int between = qGray(onBlack.pixel(1, 1));
  EXPECT_GE(line, 12) << "the lines show on black";
  EXPECT_GE(line, between + 8) << "ruled, not a plain shade";

  // A bright Sun, a grey, white: what lies beneath keeps 35 to 70 % of
  // its brightness everywhere, the lines and the glass between them
  // within a few levels of each other.
  for (const QColor ground :
       {QColor(230, 180, 60), QColor(128, 128, 128), QColor(Qt::white)}) {
    SCOPED_TRACE(ground.name().toStdString());
    const QImage shown = meshOver(mesh, ground);
    int darkest = 255, brightest = 0;
    for (const QPoint at : {QPoint(0, 0), QPoint(1, 0), QPoint(1, 1)}) {
      const int level = qGray(shown.pixel(at));
      darkest = std::min(darkest, level);
      brightest = std::max(brightest, level);
      EXPECT_GE(level, 0.35 * qGray(ground.rgb()));
      EXPECT_LE(level, 0.70 * qGray(ground.rgb()));
    }
    EXPECT_LE(brightest - darkest, 12);
  }
}

TEST(PicturesTest, TheIconHasSixteenColours) {
  const QImage icon = picture("icon.png");
  ASSERT_FALSE(icon.isNull());
  std::set<QRgb> colours;
  for (int y = 0; y < icon.height(); ++y) {
    for (int x = 0; x < icon.width(); ++x) colours.insert(icon.pixel(x, y));
  }
  EXPECT_LE(colours.size(), 16u);
  EXPECT_GT(colours.size(), 4u) << "a picture, not a blot";
  EXPECT_LE(icon.colorCount(), 16);
}

// --- the animated Sun, read with giflib ---

struct GifBytes {
  QByteArray bytes;
  qsizetype read = 0;
};

int readGif(GifFileType* gif, GifByteType* out, int length) {
  auto* source = static_cast<GifBytes*>(gif->UserData);
  const qsizetype n =
      std::min<qsizetype>(length, source->bytes.size() - source->read);
  std::memcpy(out, source->bytes.constData() + source->read, size_t(n));
  source->read += n;
  return int(n);
}

class SunGifTest : public ::testing::Test {
 protected:
  void SetUp() override {
    source.bytes = resource("sun.gif");
    int error = 0;
    gif = DGifOpen(&source, readGif, &error);
    ASSERT_NE(gif, nullptr) << GifErrorString(error);
    ASSERT_EQ(DGifSlurp(gif), GIF_OK) << GifErrorString(gif->Error);
  }
  void TearDown() override {
    int error = 0;
    if (gif) DGifCloseFile(gif, &error);
  }
  GifBytes source;
  GifFileType* gif = nullptr;
};

TEST_F(SunGifTest,
       FifteenFramesOfAHundredMillisecondsWithColourZeroSeeThrough) {
  // The size the info box shows it at: drawn pixel for pixel.
  EXPECT_EQ(gif->SWidth, 117);
  EXPECT_EQ(gif->SHeight, 105);
  ASSERT_EQ(gif->ImageCount, 15);
  for (int frame = 0; frame < gif->ImageCount; ++frame) {
    SCOPED_TRACE(frame);
    GraphicsControlBlock timing;
    ASSERT_EQ(DGifSavedExtensionToGCB(gif, frame, &timing), GIF_OK);
    EXPECT_EQ(timing.DelayTime, 10);  // hundredths of a second
    EXPECT_EQ(timing.TransparentColor, 0);
    const SavedImage& image = gif->SavedImages[frame];
    EXPECT_EQ(image.RasterBits[0], 0) << "the corner shows what lies behind";
    EXPECT_NE(image.RasterBits[52 * 117 + 58], 0) << "the Sun fills the middle";
  }
}

// The NETSCAPE2.0 block with a loop count of 0, which giflib keeps with
// the extensions that come before the first frame.
bool loopsForever(const ExtensionBlock* blocks, int count) {
  for (int i = 0; i + 1 < count; ++i) {
    const ExtensionBlock& block = blocks[i];
    if (block.Function != APPLICATION_EXT_FUNC_CODE || block.ByteCount != 11 ||
        std::memcmp(block.Bytes, "NETSCAPE2.0", 11) != 0) {
      continue;
    }
    const ExtensionBlock& loops = blocks[i + 1];
    return loops.ByteCount == 3 && loops.Bytes[0] == 1 && loops.Bytes[1] == 0 &&
           loops.Bytes[2] == 0;
  }
  return false;
}

TEST_F(SunGifTest, ItLoopsWithoutEnd) {
  const SavedImage& first = gif->SavedImages[0];
  EXPECT_TRUE(loopsForever(first.ExtensionBlocks, first.ExtensionBlockCount));
  // And so does Qt's reader, which plays it in the window.
  QImageReader reader(":/pictures/sun.gif");
  EXPECT_EQ(reader.loopCount(), -1);
  EXPECT_EQ(reader.imageCount(), 15);
}

TEST_F(SunGifTest, TheSunTurnsFromFrameToFrame) {
  const int pixels = 117 * 105;
  for (int frame = 0; frame < gif->ImageCount; ++frame) {
    SCOPED_TRACE(frame);
    const GifByteType* now = gif->SavedImages[frame].RasterBits;
    const GifByteType* next =
        gif->SavedImages[(frame + 1) % gif->ImageCount].RasterBits;
    EXPECT_NE(std::memcmp(now, next, pixels), 0);
  }
}

// Smooth, not jagged: across the middle row the disc's rim fades in from
// the black over a few pixels instead of starting at full brightness.
TEST_F(SunGifTest, TheDiscsEdgeFadesIn) {
  const ColorMapObject* colours = gif->SColorMap;
  ASSERT_NE(colours, nullptr);
  const auto brightness = [&](GifByteType index) {
    const GifColorType c = colours->Colors[index];
    return std::max({c.Red, c.Green, c.Blue});
  };
  for (int frame = 0; frame < gif->ImageCount; ++frame) {
    SCOPED_TRACE(frame);
    const GifByteType* middle = gif->SavedImages[frame].RasterBits + 52 * 117;
    const GifByteType* rim = std::find_if(
        middle, middle + 117, [](GifByteType index) { return index != 0; });
    ASSERT_LT(rim + 3, middle + 117);
    EXPECT_LT(brightness(rim[0]), 0.6 * brightness(rim[3]));
  }
}

// Drawn by the engine as the view shows the Sun: a disc nearly filling the
// picture's height, darker towards its limb than at its middle. Mean
// brightness over the middle (within 0.3 of the radius) against a ring just
// inside the limb (0.85 to 0.95), in every frame, so that a spot passing
// the middle cannot decide it.
TEST_F(SunGifTest, TheDiscFillsThePictureAndDarkensTowardsItsLimb) {
  constexpr double kCentreX = 117 / 2.0, kCentreY = 105 / 2.0, kRadius = 50;
  const ColorMapObject* colours = gif->SColorMap;
  ASSERT_NE(colours, nullptr);
  for (int frame = 0; frame < gif->ImageCount; ++frame) {
    SCOPED_TRACE(frame);
    const GifByteType* pixels = gif->SavedImages[frame].RasterBits;
    double middle = 0, limb = 0;
    int middleCount = 0, limbCount = 0, covered = 0;
    for (int y = 0; y < 105; ++y) {
      for (int x = 0; x < 117; ++x) {
        const GifByteType index = pixels[y * 117 + x];
        if (index != 0) ++covered;
        const GifColorType c = colours->Colors[index];
        const double value = std::max({c.Red, c.Green, c.Blue});
        const double r =
            std::hypot(x + 0.5 - kCentreX, y + 0.5 - kCentreY) / kRadius;
        if (r < 0.3) {
          middle += value;
          ++middleCount;
        } else if (r > 0.85 && r < 0.95) {
          limb += value;
          ++limbCount;
        }
      }
    }
    middle /= middleCount;
    limb /= limbCount;
    if (frame == 0) {
      std::printf("the Sun's middle %.0f, near its limb %.0f, %d pixels\n",
                  middle, limb, covered);
    }
    EXPECT_GT(middle, 200) << "a bright disc";
    EXPECT_LT(limb, 0.9 * middle);
    EXPECT_NEAR(covered, std::numbers::pi * kRadius * kRadius,
                0.05 * std::numbers::pi * kRadius * kRadius);
  }
}

// The GIF's one palette, made for the frames, keeps their colours closely:
// the painted Sun (what is shown where no OpenGL context can be made), read
// back, differs from its frames laid on black by under two levels on average.
TEST(SunGifPaletteTest, KeepsTheFramesColoursClosely) {
  const std::vector<QImage> frames = world::paintedSunFrames();
  int error = 0;
  GifBytes source{world::sunGif(frames)};
  GifFileType* gif = DGifOpen(&source, readGif, &error);
  ASSERT_NE(gif, nullptr) << GifErrorString(error);
  ASSERT_EQ(DGifSlurp(gif), GIF_OK) << GifErrorString(gif->Error);
  ASSERT_EQ(gif->ImageCount, int(frames.size()));
  double difference = 0;
  int covered = 0;
  for (size_t f = 0; f < frames.size(); ++f) {
    const GifByteType* pixels = gif->SavedImages[f].RasterBits;
    for (int y = 0; y < 105; ++y) {
      for (int x = 0; x < 117; ++x) {
        const QRgb pixel = frames[f].pixel(x, y);
        const GifByteType index = pixels[y * 117 + x];
        EXPECT_EQ(index == 0, qAlpha(pixel) < 24) << x << ", " << y;
        if (index == 0) continue;
        const GifColorType c = gif->SColorMap->Colors[index];
        const double cover = qAlpha(pixel) / 255.0;
        difference += std::abs(c.Red - qRed(pixel) * cover) +
                      std::abs(c.Green - qGreen(pixel) * cover) +
                      std::abs(c.Blue - qBlue(pixel) * cover);
        ++covered;
      }
    }
  }
  DGifCloseFile(gif, &error);
  ASSERT_GT(covered, 0);
  std::printf("the GIF differs from the painted frames by %.2f levels\n",
              difference / (3 * covered));
  EXPECT_LT(difference / (3 * covered), 2);
}

}  // namespace
