// SPDX-License-Identifier: GPL-2.0-or-later
#include "world/portraits.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

#include "engine/gl/gl_backend.h"
#include "engine/gl/headless_surface.h"
#include "world/catalogue.h"
#include "world/pictures.h"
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
    return framePicture();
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

  QImage framePicture() {
    const std::vector<uint8_t> rgba = surface_.readPixels();
    const QImage frame(rgba.data(), surface_.width(), surface_.height(),
                       surface_.width() * 4, QImage::Format_RGBA8888);
    return frame
        .scaled(kPortraitSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_RGB32);
  }

  engine::gl::HeadlessSurface surface_;
  Attachment attachment_{surface_};
  // A clock that stands still: nothing turns between placing and drawing.
  engine::gl::GlBackend engine_{[] { return 0.0; }};
  int32_t camera_ = 0;
};

}  // namespace

std::optional<std::vector<QImage>> enginePortraits(
    const std::string& worldFile, const std::string& bitmapFolder,
    std::string& why) {
  PortraitStudio studio(worldFile, bitmapFolder);
  if (!studio.ready()) {
    why = studio.why();
    return std::nullopt;
  }
  std::vector<QImage> portraits;
  for (const Portrait& p : kPortraits) {
    portraits.push_back(studio.portrait(p.node, int(portraits.size())));
  }
  return portraits;
}

}  // namespace world
