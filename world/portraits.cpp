// SPDX-License-Identifier: GPL-2.0-or-later
#include "world/portraits.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "engine/gl/gl_backend.h"
#include "engine/gl/headless_surface.h"
#include "engine/gl/mip_chain.h"  // sRGB and linear light
#include "engine/gl/motion.h"     // the spin's rate
#include "world/catalogue.h"
#include "world/pictures.h"
#include "world/sun_gif.h"
#include "world/world_file.h"

namespace world {

namespace {

constexpr double kPi = std::numbers::pi;
// Drawn at four times the size and scaled down, for smooth edges.
constexpr int kOversample = 4;
constexpr engine::WindowHandle kPortraitWindow = 1;
constexpr double kFieldOfView = 30;  // degrees, upright
// How much of the picture's height the body's disc fills.
constexpr double kFill = 0.8;
// The Sun's disc in its picture: its radius in the picture's pixels, and
// how far above its equator it is seen (radians), so that its turn shows.
constexpr double kSunRadius = 50;
constexpr double kSunSeenFrom = 0.12;
// Pixels of the Sun's picture darker than this (of 255) are left
// see-through: the black around the disc.
constexpr int kSunGround = 8;
// The info box shows the Sun as through a solar filter's glass, which lets
// through this share of its red, green and blue light: a yellow disc, half
// as bright as the view's white one, since the box's white description
// runs over the disc's left half and must stay legible there.
constexpr double kSunFilter[] = {0.8, 0.5, 0.2};

// An sRGB channel with its light scaled by `factor`.
int exposed(int channel, double factor) {
  return engine::gl::srgbOfLinear(engine::gl::linearOfSrgb(uint8_t(channel)) *
                                  float(factor));
}

struct Companion {
  const char* planet;
  const char* object;
  double below;  // how far under the planet it is placed
};
constexpr Companion kCompanions[] = {{"tellus", "TellusCloud", 0},
                                     {"venus", "VenusCloud", 0},
                                     {"mars", "MarsCloud", 0},
                                     {"saturn", "Satring", 50}};

// Keeps a surface attached to the engine for as long as it lives.
class Attachment {
 public:
  explicit Attachment(engine::gl::HeadlessSurface& surface) {
    if (surface.valid()) engine::gl::attach(kPortraitWindow, surface);
  }
  ~Attachment() { engine::gl::detach(kPortraitWindow); }
  Attachment(const Attachment&) = delete;
  Attachment& operator=(const Attachment&) = delete;
};

class PortraitStudio {
 public:
  PortraitStudio(const std::string& worldFile, const std::string& bitmapFolder)
      : surface_(kPortraitSize.width() * kOversample,
                 kPortraitSize.height() * kOversample) {
    if (!surface_.valid()) return;
    if (engine_.loadWorld(worldFile.c_str(), "", bitmapFolder.c_str(), 0) !=
        0) {
      throw std::runtime_error("the engine cannot load " + worldFile +
                               " (see error.log)");
    }
    engine_.cardUse(1);
    engine_.setResolution(surface_.width(), surface_.height(), 32);
    engine_.setAtmosphericEffectIntensity(0.01);
    camera_ = engine_.cameraGetUsingName("camera");
    engine_.cameraSetZoom(camera_, kFieldOfView);
    // One light for the whole scene: the others stand at the same place.
    for (int light = 2; light <= 5; ++light) {
      engine_.lightDisable(lightNamed("NewLight" + std::to_string(light)), 1);
    }
    engine_.lightSetEntityToLight(lightNamed("NewLight1"), 0);
    engine_.objectDisable(objectNamed("SunGlow"));
    engine_.objectDisable(objectNamed("SunDisc"));
  }

  bool ready() const { return surface_.valid(); }
  const std::string& why() const { return surface_.error(); }

  // The Sun's disc alone on black, seen a little from above its equator
  // and turned by its lasting spin a frame's time further in each frame,
  // once round over all of them.
  std::vector<QImage> sunFrames() {
    showOnly("");  // no body: the Sun's disc alone, on no stars
    engine_.objectDisable(objectNamed("Stars"));
    const int32_t sun = objectNamed("SunDisc");
    engine_.objectEnable(sun);
    constexpr double kFrameSeconds = kSunFrameHundredths / 100.0;
    const double degreesPerSecond = 360.0 / (kSunFrames * kFrameSeconds);
    engine_.objectSetPhysicsRotation(
        sun, 1, 0, 0, degreesPerSecond / engine::gl::kSpinDegreesPerSecond);
    const double halfWidth = kFieldOfView / 2 * kPi / 180;
    const double inFrame = std::atan(std::tan(halfWidth) * kSunRadius /
                                     (kPortraitSize.width() / 2.0));
    const double distance = kSunDiscRadius / std::sin(inFrame);
    engine_.cameraSetLocation(camera_, kSunPlace[0],
                              kSunPlace[1] - distance * std::cos(kSunSeenFrom),
                              kSunPlace[2] + distance * std::sin(kSunSeenFrom));
    engine_.cameraPointAt(camera_, kSunPlace[0], kSunPlace[1], kSunPlace[2]);
    std::vector<QImage> frames;
    for (int f = 0; f < kSunFrames; ++f) {
      if (engine_.render(kPortraitWindow, camera_) == 0) {
        throw std::runtime_error("the engine failed to draw the Sun");
      }
      frames.push_back(sunPicture());
      now_ += kFrameSeconds;
    }
    return frames;
  }

  // The `index`th portrait: each body on its own side of the Sun, so that
  // each has stars of its own behind it.
  QImage portrait(const std::string& node, int index) {
    showOnly(node);
    const Body& b = body(node);
    const double reach = radiusOf(b) * (node == "saturn" ? kRingOuter : 1.0);
    // From the Sun outwards (`out`), and across (`across`, a quarter turn
    // on counter-clockwise).
    const double side = index * 0.7;
    const double out[] = {std::cos(side), std::sin(side)};
    const double across[] = {-out[1], out[0]};
    const double x = kSunPlace[0] + 400 * reach * out[0];
    const double y = kSunPlace[1] + 400 * reach * out[1];
    const double z = kSunPlace[2];
    place(node, x, y, z, 0);
    for (const Companion& c : kCompanions) {
      if (node == c.planet) place(c.object, x, y, z, c.below);
    }
    engine_.objectRotateY(objectNamed(node), 90 - axialTiltOf(node), 1);
    // Seen from the `across` side, a little towards the Sun and from above:
    // the Sun lights the body from the right, the side the info box leaves
    // uncovered by its text, most of the face in light.
    // The engine's field of view spans the picture's width.
    const double halfWidth = kFieldOfView / 2 * kPi / 180;
    const double halfHeight = std::atan(
        std::tan(halfWidth) * kPortraitSize.height() / kPortraitSize.width());
    const double distance =
        reach /
        std::sin(node == "saturn" ? halfWidth * 0.92 : halfHeight * kFill);
    const double bearing = 20 * kPi / 180, height = 12 * kPi / 180;
    const double towardsSun = distance * std::sin(bearing) * std::cos(height);
    const double aside = distance * std::cos(bearing) * std::cos(height);
    engine_.cameraSetLocation(camera_,
                              x - towardsSun * out[0] + aside * across[0],
                              y - towardsSun * out[1] + aside * across[1],
                              z + distance * std::sin(height));
    engine_.cameraPointAt(camera_, x, y, z);
    if (engine_.render(kPortraitWindow, camera_) == 0) {
      throw std::runtime_error("the engine failed to draw " + node);
    }
    return framePicture(kPortraitSize).convertToFormat(QImage::Format_RGB32);
  }

 private:
  int32_t objectNamed(const std::string& name) {
    return engine_.objectGetObjectUsingName(name.c_str());
  }
  int32_t lightNamed(const std::string& name) {
    return engine_.lightGetUsingName(name.c_str());
  }

  void place(const std::string& object, double x, double y, double z,
             double below) {
    engine_.objectEnable(objectNamed(object));
    engine_.objectSetLocation(objectNamed(object), x, y, z - below);
  }

  void showOnly(const std::string& node) {
    for (const Body& other : bodies()) {
      if (other.node != node) engine_.objectDisable(objectNamed(other.node));
    }
    for (const Companion& c : kCompanions) {
      if (node != c.planet) engine_.objectDisable(objectNamed(c.object));
    }
  }

  // The frame drawn, its middle `size` times kOversample, scaled to `size`.
  QImage framePicture(QSize size) {
    const std::vector<uint8_t> rgba = surface_.readPixels();
    const QImage frame(rgba.data(), surface_.width(), surface_.height(),
                       surface_.width() * 4, QImage::Format_RGBA8888);
    const QSize drawn = size * kOversample;
    return frame
        .copy((surface_.width() - drawn.width()) / 2,
              (surface_.height() - drawn.height()) / 2, drawn.width(),
              drawn.height())
        .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  }

  QImage sunPicture() {
    QImage picture =
        framePicture(kSunSize).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
      for (int x = 0; x < picture.width(); ++x) {
        const QRgb c = line[x];
        line[x] = std::max({qRed(c), qGreen(c), qBlue(c)}) < kSunGround
                      ? qRgba(0, 0, 0, 0)
                      : qRgb(exposed(qRed(c), kSunFilter[0]),
                             exposed(qGreen(c), kSunFilter[1]),
                             exposed(qBlue(c), kSunFilter[2]));
      }
    }
    return picture;
  }

  engine::gl::HeadlessSurface surface_;
  Attachment attachment_{surface_};
  // A clock that stands still while the portraits are placed and drawn;
  // the Sun's frames move it on.
  double now_ = 0;
  engine::gl::GlBackend engine_{[this] { return now_; }};
  int32_t camera_ = 0;
};

// What `draw` makes in a studio on the world; nullopt, with `why`, where no
// OpenGL context can be made.
template <typename Draw>
std::optional<std::vector<QImage>> drawnInAStudio(
    const std::string& worldFile, const std::string& bitmapFolder,
    std::string& why, Draw draw) {
  PortraitStudio studio(worldFile, bitmapFolder);
  if (!studio.ready()) {
    why = studio.why();
    return std::nullopt;
  }
  return draw(studio);
}

}  // namespace

std::optional<std::vector<QImage>> engineSunFrames(
    const std::string& worldFile, const std::string& bitmapFolder,
    std::string& why) {
  return drawnInAStudio(
      worldFile, bitmapFolder, why,
      [](PortraitStudio& studio) { return studio.sunFrames(); });
}

std::optional<std::vector<QImage>> enginePortraits(
    const std::string& worldFile, const std::string& bitmapFolder,
    std::string& why) {
  return drawnInAStudio(
      worldFile, bitmapFolder, why, [](PortraitStudio& studio) {
        std::vector<QImage> portraits;
        for (const Portrait& p : kPortraits) {
          portraits.push_back(studio.portrait(p.node, int(portraits.size())));
        }
        return portraits;
      });
}

}  // namespace world
