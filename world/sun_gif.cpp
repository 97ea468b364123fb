// SPDX-License-Identifier: GPL-2.0-or-later
#include "world/sun_gif.h"

#include <gif_lib.h>
#include <libnoise/noise.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <span>
#include <stdexcept>
#include <string>

#include "world/globe_painter.h"

namespace world {

namespace {

// Paints a turning Sun as a run of frames, and packs frames into a looping GIF held in memory. A
// face made from noise and dark spots is wrapped on a globe, turned further for each frame. The
// encoder pools the covered pixels of its frames into one palette, then gives each pixel its
// nearest entry as rows go out through giflib. Palette and pixels use the same cover limit and the
// same laying on black, so they agree. The screen, the loop block and the frames must be written
// in that order.
constexpr double kPi = std::numbers::pi;
constexpr int kPaletteSize = 256;
// The Sun's disc nearly fills the picture's height.
constexpr double kRadius = 50;

// 0 the darkest spot, 1 the brightest patch; `shade` dims towards the rim.
QRgb sunColour(double heat, double shade) {
  // Blue grows with the square of heat, so middling heat stays orange: heat 0.5 at full shade
  // gives (213, 138, 33), heat 1 gives (255, 225, 100).
  return qRgb(int(std::lround((170 + 85 * heat) * shade)),
              int(std::lround((50 + 175 * heat) * shade)),
              int(std::lround((10 + 90 * heat * heat) * shade)));
}

// The Sun's face: a fine granulation over broad bright and darker patches,
// and a few spots large enough that the turn shows.
QImage sunFace() {
  constexpr QSize kSize{512, 256};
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
  noise::module::Perlin granules;
  granules.SetSeed(72);
  granules.SetOctaveCount(2);
  QImage face(kSize, QImage::Format_RGB32);
  for (int row = 0; row < kSize.height(); ++row) {
    // Half a pixel is added to sample at pixel centres: row 0 lies pi/512 below the pole, not on
    // it.
    const double latitude = kPi / 2 - (row + 0.5) / kSize.height() * kPi;
    for (int column = 0; column < kSize.width(); ++column) {
      const double longitude = (column + 0.5) / kSize.width() * 2 * kPi - kPi;
      // Noise is read at the point on the unit sphere, not at (column, row), so the map's left and
      // right edges meet without a seam and the poles are not pinched.
      const double x = std::cos(latitude) * std::cos(longitude);
      const double y = std::cos(latitude) * std::sin(longitude);
      const double z = std::sin(latitude);
      double heat = 0.78 + 0.17 * patches.GetValue(2.5 * x, 2.5 * y, 2.5 * z) +
                    0.06 * granules.GetValue(24 * x, 24 * y, 24 * z);
      for (const Spot& spot : kSpots) {
        // The angle between this point and the spot's centre. Rounding can carry the cosine just
        // past 1, where acos would give NaN, hence the clamp.
        const double apart = std::acos(
            std::clamp(z * std::sin(spot.latitude) +
                           std::cos(latitude) * std::cos(spot.latitude) *
                               std::cos(longitude - spot.longitude),
                       -1.0, 1.0));
        // The minimum lets a spot only darken. Heat is 0.1 at its centre and climbs with distance:
        // for a radius of 0.22 it is back at the base 0.78 about 0.15 radians out.
        heat = std::min(heat, 0.1 + apart / spot.radius);
      }
      face.setPixel(column, row, sunColour(std::clamp(heat, 0.0, 1.0), 1));
    }
  }
  return face;
}

// Pixels less covered than this (of 255) are left see-through.
constexpr int kLeastCover = 24;

using Colour = std::array<int, 3>;

// A pixel laid on black.
Colour onBlack(QRgb pixel) {
  const double cover = qAlpha(pixel) / 255.0;
  return {int(std::lround(qRed(pixel) * cover)),
          int(std::lround(qGreen(pixel) * cover)),
          int(std::lround(qBlue(pixel) * cover))};
}

// The channel along which `colours` spread most, and how far.
std::pair<int, int> widestChannel(std::span<const Colour> colours) {
  // Starting at -1 lets channel 0 win even when nothing spreads, giving {0, 0} for a group of one
  // colour. Ties go to the lower channel. The span must not be empty, as the extremes are
  // dereferenced.
  std::pair<int, int> widest{0, -1};
  for (int channel = 0; channel < 3; ++channel) {
    const auto [low, high] =
        std::minmax_element(colours.begin(), colours.end(),
                            [channel](const Colour& a, const Colour& b) {
                              return a[channel] < b[channel];
                            });
    if (high->at(channel) - low->at(channel) > widest.second) {
      widest = {channel, high->at(channel) - low->at(channel)};
    }
  }
  return widest;
}

// Colour 0 transparent, then up to 255 colours for the frames' covered
// pixels by median cut: the group of pixels that spreads widest is split at
// its median, until there are as many groups as colours; each colour is
// its group's mean.
std::vector<GifColorType> paletteOf(const std::vector<QImage>& frames) {
  // Repeated colours are kept, so common ones weigh more in the medians and means.
  std::vector<Colour> pixels;
  for (const QImage& frame : frames) {
    for (int y = 0; y < frame.height(); ++y) {
      for (int x = 0; x < frame.width(); ++x) {
        const QRgb pixel = frame.pixel(x, y);
        if (qAlpha(pixel) >= kLeastCover) pixels.push_back(onBlack(pixel));
      }
    }
  }
  // The groups are views into `pixels`, reordered in place, so that vector must not grow or shrink
  // from here on.
  std::vector<std::span<Colour>> groups;
  if (!pixels.empty()) groups.emplace_back(pixels);
  while (groups.size() < kPaletteSize - 1) {
    size_t widest = 0;
    std::pair<int, int> spread{0, 0};
    for (size_t g = 0; g < groups.size(); ++g) {
      const auto channel = widestChannel(groups[g]);
      if (channel.second > spread.second) {
        widest = g;
        spread = channel;
      }
    }
    if (spread.second == 0) break;  // every group is one colour
    const std::span<Colour> group = groups[widest];
    // A spread above 0 means at least two pixels, so neither half is empty: 5 pixels split into 2
    // and 3. nth_element only partitions about the median, which is all the split needs and
    // cheaper than a sort.
    const auto middle = group.begin() + group.size() / 2;
    std::nth_element(group.begin(), middle, group.end(),
                     [c = spread.first](const Colour& a, const Colour& b) {
                       return a[c] < b[c];
                     });
    groups[widest] = group.first(group.size() / 2);
    groups.push_back(group.subspan(group.size() / 2));
  }
  // Entries without a group stay black, and the result always has 256 entries, as `nearest`
  // expects.
  std::vector<GifColorType> colours(kPaletteSize, GifColorType{0, 0, 0});
  for (size_t g = 0; g < groups.size(); ++g) {
    Colour sum{0, 0, 0};
    for (const Colour& c : groups[g]) {
      for (int channel = 0; channel < 3; ++channel) sum[channel] += c[channel];
    }
    const auto mean = [&](int channel) {
      return GifByteType(std::lround(double(sum[channel]) / groups[g].size()));
    };
    // Shifted by one to keep entry 0 for transparency; at most 255 groups fill entries 1 to 255.
    colours[g + 1] = {mean(0), mean(1), mean(2)};
  }
  return colours;
}

// The palette index for a pixel, by least squared distance over entries 1 to 255; the lower index
// wins a tie. Entry 0 is never a candidate, so a covered black pixel cannot turn see-through.
GifByteType nearest(QRgb pixel, const std::vector<GifColorType>& colours) {
  if (qAlpha(pixel) < kLeastCover) return 0;
  const auto [red, green, blue] = onBlack(pixel);
  int best = 1;
  long bestDistance = -1;
  for (int i = 1; i < kPaletteSize; ++i) {
    const long dr = red - colours[i].Red;
    const long dg = green - colours[i].Green;
    const long db = blue - colours[i].Blue;
    const long distance = dr * dr + dg * dg + db * db;
    if (bestDistance < 0 || distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return GifByteType(best);
}

// giflib's write callback: UserData is the byte array handed to EGifOpen. Returning the full
// length reports that everything was written.
int appendToArray(GifFileType* gif, const GifByteType* bytes, int length) {
  static_cast<QByteArray*>(gif->UserData)
      ->append(reinterpret_cast<const char*>(bytes), length);
  return length;
}

// Turns a giflib failure into an exception naming the step; `sunGif` catches it to release the
// file and colour map, then passes it on.
void check(int result, GifFileType* gif, const char* step) {
  if (result == GIF_ERROR) {
    throw std::runtime_error(std::string("cannot write the Sun's GIF (") +
                             step + "): " + GifErrorString(gif->Error));
  }
}

// The NETSCAPE2.0 block that makes a GIF loop; a count of 0 loops forever.
void putEndlessLoop(GifFileType* gif) {
  static const GifByteType kNetscape[] = "NETSCAPE2.0";
  // Sub-block number 1, then the 16-bit loop count, low byte first.
  static const GifByteType kForever[] = {1, 0, 0};
  check(EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE), gif, "loop");
  check(EGifPutExtensionBlock(gif, 11, kNetscape), gif, "loop");
  check(EGifPutExtensionBlock(gif, 3, kForever), gif, "loop");
  check(EGifPutExtensionTrailer(gif), gif, "loop");
}

// Writes one picture, which must be kSunSize. The control block goes first because it applies to
// the image that follows it.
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
  const int width = kSunSize.width(), height = kSunSize.height();
  // No colour map of its own, so the frame's indices refer to the shared one written with the
  // screen.
  check(EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr), gif,
        "frame");
  std::vector<GifByteType> line(static_cast<size_t>(width));
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) {
      line[size_t(column)] = nearest(frame.pixel(column, row), colours);
    }
    check(EGifPutLine(gif, line.data(), width), gif, "pixels");
  }
}

}  // namespace

// Frame f is turned f/15 of a circle, so the last stands at 14/15 and the step back to frame 0 is
// as large as the others.
std::vector<QImage> paintedSunFrames() {
  const QImage face = sunFace();
  std::vector<QImage> frames;
  for (int f = 0; f < kSunFrames; ++f) {
    QImage frame(kSunSize, QImage::Format_ARGB32);
    // A new QImage's pixels are uninitialised, so whatever the globe leaves uncovered must be
    // cleared first.
    frame.fill(Qt::transparent);
    const GlobeView view{
        .centre = {kSunSize.width() / 2.0, kSunSize.height() / 2.0},
        .radius = kRadius,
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
  std::vector<GifColorType> colours = paletteOf(frames);
  ColorMapObject* map = GifMakeMapObject(kPaletteSize, colours.data());
  try {
    // Chooses GIF89a, the version that has the timing and loop extensions; it must be set before
    // the screen descriptor writes the header.
    EGifSetGifVersion(gif, true);
    check(
        EGifPutScreenDesc(gif, kSunSize.width(), kSunSize.height(), 8, 0, map),
        gif, "screen");
    putEndlessLoop(gif);
    for (const QImage& frame : frames) putFrame(gif, frame, colours);
  } catch (...) {
    GifFreeMapObject(map);
    // The close result is ignored here so that the first error is the one reported.
    EGifCloseFile(gif, &error);
    throw;
  }
  GifFreeMapObject(map);
  // Closing writes the GIF's trailer into `bytes`, so it must come before the return, and its
  // failure means an incomplete file.
  if (EGifCloseFile(gif, &error) == GIF_ERROR) {
    throw std::runtime_error(std::string("cannot finish the Sun's GIF: ") +
                             GifErrorString(error));
  }
  return bytes;
}

}  // namespace world
