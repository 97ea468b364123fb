#include "world/sun_gif.h"

#include <gif_lib.h>
#include <libnoise/noise.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

#include "world/globe_painter.h"

namespace world {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr int kSide = 24;
constexpr int kPaletteSize = 256;

// 0 the darkest spot, 1 the brightest patch; `shade` dims towards the rim.
QRgb sunColour(double heat, double shade) {
  return qRgb(int(std::lround((170 + 85 * heat) * shade)),
              int(std::lround((50 + 175 * heat) * shade)),
              int(std::lround((10 + 90 * heat * heat) * shade)));
}

// The Sun's face for so small a picture: broad bright and darker patches
// and a few large spots, so that the turn shows at 24 pixels.
QImage sunFace() {
  constexpr QSize kSize{128, 64};
  struct Spot {
    double longitude, latitude, radius;  // radians
  };
  constexpr Spot kSpots[] = {{-2.4, 0.30, 0.22},
                             {-0.6, -0.25, 0.28},
                             {0.9, 0.20, 0.18},
                             {2.2, -0.10, 0.24}};
  noise::module::Perlin patches;
  patches.SetSeed(71);
  patches.SetOctaveCount(3);
  QImage face(kSize, QImage::Format_RGB32);
  for (int row = 0; row < kSize.height(); ++row) {
    const double latitude = kPi / 2 - (row + 0.5) / kSize.height() * kPi;
    for (int column = 0; column < kSize.width(); ++column) {
      const double longitude = (column + 0.5) / kSize.width() * 2 * kPi - kPi;
      const double x = std::cos(latitude) * std::cos(longitude);
      const double y = std::cos(latitude) * std::sin(longitude);
      const double z = std::sin(latitude);
      double heat = 0.8 + 0.2 * patches.GetValue(2.5 * x, 2.5 * y, 2.5 * z);
      for (const Spot& spot : kSpots) {
        const double apart = std::acos(
            std::clamp(z * std::sin(spot.latitude) +
                           std::cos(latitude) * std::cos(spot.latitude) *
                               std::cos(longitude - spot.longitude),
                       -1.0, 1.0));
        heat = std::min(heat, 0.1 + apart / spot.radius);
      }
      face.setPixel(column, row, sunColour(std::clamp(heat, 0.0, 1.0), 1));
    }
  }
  return face;
}

// Colour 0 transparent, then the Sun's colours at 17 heats and 15 shades.
std::vector<GifColorType> palette() {
  constexpr int kHeats = 17, kShades = 15;
  static_assert(1 + kHeats * kShades == kPaletteSize);
  std::vector<GifColorType> colours(kPaletteSize, GifColorType{0, 0, 0});
  for (int shade = 0; shade < kShades; ++shade) {
    for (int heat = 0; heat < kHeats; ++heat) {
      const QRgb c = sunColour(double(heat) / (kHeats - 1),
                               0.65 + 0.35 * shade / (kShades - 1));
      colours[1 + shade * kHeats + heat] = {
          GifByteType(qRed(c)), GifByteType(qGreen(c)), GifByteType(qBlue(c))};
    }
  }
  return colours;
}

GifByteType nearest(QRgb pixel, const std::vector<GifColorType>& colours) {
  if (qAlpha(pixel) < 128) return 0;
  int best = 1;
  long bestDistance = -1;
  for (int i = 1; i < kPaletteSize; ++i) {
    const long dr = qRed(pixel) - colours[i].Red;
    const long dg = qGreen(pixel) - colours[i].Green;
    const long db = qBlue(pixel) - colours[i].Blue;
    const long distance = dr * dr + dg * dg + db * db;
    if (bestDistance < 0 || distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return GifByteType(best);
}

int appendToArray(GifFileType* gif, const GifByteType* bytes, int length) {
  static_cast<QByteArray*>(gif->UserData)
      ->append(reinterpret_cast<const char*>(bytes), length);
  return length;
}

void check(int result, GifFileType* gif, const char* step) {
  if (result == GIF_ERROR) {
    throw std::runtime_error(std::string("cannot write the Sun's GIF (") +
                             step + "): " + GifErrorString(gif->Error));
  }
}

// The NETSCAPE2.0 block that makes a GIF loop; a count of 0 loops forever.
void putEndlessLoop(GifFileType* gif) {
  static const GifByteType kNetscape[] = "NETSCAPE2.0";
  static const GifByteType kForever[] = {1, 0, 0};
  check(EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE), gif, "loop");
  check(EGifPutExtensionBlock(gif, 11, kNetscape), gif, "loop");
  check(EGifPutExtensionBlock(gif, 3, kForever), gif, "loop");
  check(EGifPutExtensionTrailer(gif), gif, "loop");
}

void putFrame(GifFileType* gif, const QImage& frame,
              const std::vector<GifColorType>& colours) {
  GraphicsControlBlock timing{};
  timing.DisposalMode = DISPOSE_BACKGROUND;  // clear before the next frame
  timing.DelayTime = kSunFrameHundredths;
  timing.TransparentColor = 0;
  GifByteType extension[4];
  const size_t length = EGifGCBToExtension(&timing, extension);
  check(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(length), extension),
        gif, "timing");
  check(EGifPutImageDesc(gif, 0, 0, kSide, kSide, false, nullptr), gif,
        "frame");
  for (int row = 0; row < kSide; ++row) {
    GifByteType line[kSide];
    for (int column = 0; column < kSide; ++column) {
      line[column] = nearest(frame.pixel(column, row), colours);
    }
    check(EGifPutLine(gif, line, kSide), gif, "pixels");
  }
}

}  // namespace

std::vector<QImage> sunFrames() {
  const QImage face = sunFace();
  std::vector<QImage> frames;
  for (int f = 0; f < kSunFrames; ++f) {
    QImage frame(kSide, kSide, QImage::Format_ARGB32);
    frame.fill(Qt::transparent);
    const GlobeView view{.centre = {kSide / 2.0, kSide / 2.0},
                         .radius = 10.5,
                         .tilt = 0.12,
                         .turn = f * 2 * kPi / kSunFrames,
                         .light = std::nullopt};
    paintGlobe(frame, face, view);
    frames.push_back(frame);
  }
  return frames;
}

QByteArray sunGif(const std::vector<QImage>& frames) {
  QByteArray bytes;
  int error = 0;
  GifFileType* gif = EGifOpen(&bytes, appendToArray, &error);
  if (!gif) {
    throw std::runtime_error(std::string("cannot start the Sun's GIF: ") +
                             GifErrorString(error));
  }
  std::vector<GifColorType> colours = palette();
  ColorMapObject* map = GifMakeMapObject(kPaletteSize, colours.data());
  try {
    EGifSetGifVersion(gif, true);
    check(EGifPutScreenDesc(gif, kSide, kSide, 8, 0, map), gif, "screen");
    putEndlessLoop(gif);
    for (const QImage& frame : frames) putFrame(gif, frame, colours);
  } catch (...) {
    GifFreeMapObject(map);
    EGifCloseFile(gif, &error);
    throw;
  }
  GifFreeMapObject(map);
  if (EGifCloseFile(gif, &error) == GIF_ERROR) {
    throw std::runtime_error(std::string("cannot finish the Sun's GIF: ") +
                             GifErrorString(error));
  }
  return bytes;
}

}  // namespace world
