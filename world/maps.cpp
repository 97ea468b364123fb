// SPDX-License-Identifier: GPL-2.0-or-later
#include "world/maps.h"

#include <libnoise/noise.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/gl/mip_chain.h"
#include "world/meshes.h"
#include "world/parallel.h"
#include "world/random.h"
#include "world/sampling.h"

namespace world {

namespace {

constexpr double kPi = std::numbers::pi;
// Procedural maps are drawn at this size at most: noise has no detail to
// lose, and drawing it is the slowest part of a build without packages.
constexpr QSize kProceduralSize{1024, 512};

double lightness(QRgb pixel) {
  return std::min({qRed(pixel), qGreen(pixel), qBlue(pixel)}) / 255.0;
}

QRgb scaled(QRgb pixel, double factor) {
  return qRgba(channel(qRed(pixel) * factor), channel(qGreen(pixel) * factor),
               channel(qBlue(pixel) * factor), qAlpha(pixel));
}

template <typename PerPixel>
void forEachPixel(QImage& image, PerPixel perPixel) {
  forEachLine(image, [&](int row, QRgb* line) {
    for (int column = 0; column < image.width(); ++column) {
      line[column] = perPixel(column, row, line[column]);
    }
  });
}

// The clouds of a map that shows them white over an even blue: how far a
// pixel's red, which the blue lacks, rises from the clear sky's towards
// white is the cloud's cover, whatever ground lies below.
QImage cloudsOverBlue(const QImage& clouded) {
  QImage clouds = clouded.convertToFormat(QImage::Format_ARGB32);
  std::vector<int> reds;
  reds.reserve(size_t(clouds.width()) * size_t(clouds.height()));
  for (int row = 0; row < clouds.height(); ++row) {
    const auto* line = reinterpret_cast<const QRgb*>(clouds.constScanLine(row));
    for (int column = 0; column < clouds.width(); ++column) {
      reds.push_back(qRed(line[column]));
    }
  }
  // The clear sky: the red below which one pixel in fifty lies, so that
  // the compression's noise in it counts as no cloud.
  auto clear = reds.begin() + std::ptrdiff_t(reds.size() / 50);
  std::nth_element(reds.begin(), clear, reds.end());
  const double sky = *clear;
  forEachPixel(clouds, [sky](int, int, QRgb pixel) {
    const double whiter = (qRed(pixel) - sky) / (255 - sky);
    // The map's sky pales towards the poles as a thin, even veil; only
    // what rises above that is shown as cloud.
    return qRgba(255, 255, 255, channel(230 * smoothstep(0.3, 0.9, whiter)));
  });
  return clouds;
}

// One row of a map averaged over `width` pixels around each, wrapping
// around in longitude; colour and alpha alike.
void averageAlong(QRgb* line, int columns, int width,
                  std::vector<QRgb>& source) {
  source.assign(line, line + columns);
  auto at = [&](int column) {
    return source[size_t((column % columns + columns) % columns)];
  };
  const int first = -width / 2;
  std::array<long, 4> sums{};
  auto add = [&sums](QRgb pixel, int sign) {
    sums[0] += sign * qRed(pixel);
    sums[1] += sign * qGreen(pixel);
    sums[2] += sign * qBlue(pixel);
    sums[3] += sign * qAlpha(pixel);
  };
  for (int offset = first; offset < first + width; ++offset) add(at(offset), 1);
  for (int column = 0; column < columns; ++column) {
    line[column] = qRgba(
        channel(double(sums[0]) / width), channel(double(sums[1]) / width),
        channel(double(sums[2]) / width), channel(double(sums[3]) / width));
    add(at(column + first), -1);
    add(at(column + first + width), 1);
  }
}

// Venus's upper haze from its cloud-top map: pale, and densest where the
// cloud tops are brightest.
QImage hazeOf(const QImage& cloudTops) {
  QImage haze = cloudTops.convertToFormat(QImage::Format_ARGB32);
  forEachPixel(haze, [](int, int, QRgb pixel) {
    const double bright = qGray(pixel) / 255.0;
    return qRgba(channel(200 + 55 * bright), channel(190 + 55 * bright),
                 channel(150 + 60 * bright),
                 channel(255 * (0.15 + 0.5 * bright)));
  });
  return haze;
}

// The ring's radial profile, from the package's profile or, without it,
// from the ring's main zones.
QImage ringProfile(const std::optional<QImage>& package) {
  constexpr int kWidth = 256;
  QImage ring(kWidth, 4, QImage::Format_ARGB32);
  const double span = kRingProfileOuter - kRingProfileInner;
  for (int column = 0; column < kWidth; ++column) {
    const double radius =
        kRingInner + (column + 0.5) / kWidth * (kRingOuter - kRingInner);
    QRgb pixel;
    if (package) {
      const int source = std::clamp(
          int((radius - kRingProfileInner) / span * package->width()), 0,
          package->width() - 1);
      // The package's colours are dim; the ring shows brighter in sunlight.
      pixel = scaled(package->pixel(source, 0), 1.6);
    } else {
      // B ring, Cassini division, A ring with the Encke gap, F ring.
      const bool cassini = radius > 1.95 && radius < 2.03;
      const bool encke = radius > 2.21 && radius < 2.22;
      const bool beyondA = radius > 2.27;
      const bool fRing = radius > 2.32 && radius < 2.33;
      int alpha = radius < 1.95 ? 230 : 180;
      if (cassini || encke) alpha = 25;
      if (beyondA) alpha = fRing ? 120 : 0;
      const double shade = 0.85 + 0.15 * std::sin(radius * 90);
      pixel = qRgba(channel(215 * shade), channel(195 * shade),
                    channel(165 * shade), alpha);
    }
    for (int row = 0; row < ring.height(); ++row) {
      ring.setPixel(column, row, pixel);
    }
  }
  return ring;
}

// The Milky Way drawn from noise along the galactic plane, for a direction
// of the equatorial frame.
class DrawnMilkyWay {
 public:
  DrawnMilkyWay() {
    clumps_.SetSeed(41);
    clumps_.SetOctaveCount(4);
  }
  QRgb at(const Vector& d) const {
    const double height = dot(d, galacticPole_);
    const double band = std::exp(-height * height / 0.012);
    const double bulge = std::exp(-(1 - dot(d, galacticCentre_)) * 6);
    const double n = clumps_.GetValue(d[0] * 6, d[1] * 6, d[2] * 6);
    const double glow = 1.6 * band * (0.16 * (0.65 + 0.35 * n) + 0.3 * bulge);
    return qRgb(channel(170 * glow), channel(185 * glow), channel(225 * glow));
  }

 private:
  static Vector equatorial(double rightAscension, double declination) {
    const double ra = rightAscension * kPi / 180, dec = declination * kPi / 180;
    return {std::cos(dec) * std::cos(ra), std::cos(dec) * std::sin(ra),
            std::sin(dec)};
  }
  const Vector galacticPole_ = equatorial(192.859, 27.128);
  const Vector galacticCentre_ = equatorial(266.405, -28.936);
  noise::module::Perlin clumps_;
};

// The sky's glow in a direction of the worlds' frame: the package's Milky
// Way where there is one, else the drawn one.
class SkyGlow {
 public:
  explicit SkyGlow(std::optional<QImage> milkyWay)
      : milkyWay_(std::move(milkyWay)) {}
  QRgb at(const Vector& world) const {
    const Vector equatorial = equatorialFromWorld(world);
    if (!milkyWay_) return drawn_.at(equatorial);
    const auto [u, v] = skyMapPoint(equatorial);
    const Colour c = sampleMap(*milkyWay_, u, v);
    return qRgb(channel(255 * c.r), channel(255 * c.g), channel(255 * c.b));
  }

 private:
  std::optional<QImage> milkyWay_;
  DrawnMilkyWay drawn_;
};

// Stars spread evenly over the sky, thicker along the Milky Way, most of
// them faint, tinted from blue-white to orange. Each shines with about two
// pixels' worth of its colour, so that a faint one still shows when it
// falls between pixels and its light is shared by four.
std::vector<Star> starsOver(const SkyGlow& glow, int count, int seed) {
  Random random(seed);
  constexpr QRgb kTints[] = {qRgb(200, 215, 255), qRgb(255, 255, 255),
                             qRgb(255, 240, 210), qRgb(255, 215, 175)};
  std::vector<Star> stars;
  while (int(stars.size()) < count) {
    const double height = random.between(-1, 1);
    const double around = random.between(0, 2 * kPi);
    const double across = std::sqrt(1 - height * height);
    const Vector d{across * std::cos(around), across * std::sin(around),
                   height};
    const double milkyWay = std::min(1.0, 4 * lightness(glow.at(d)));
    if (random.unit() > 0.3 + 0.7 * milkyWay) continue;
    const double brightness = 0.2 + 0.8 * std::pow(random.unit(), 5);
    const QRgb tint = kTints[random.next() % 4];
    const auto lightOf = [brightness](int channel) {
      constexpr float kPixels = 2;
      return kPixels * engine::gl::linearOfSrgb(
                           uint8_t(std::lround(channel * brightness)));
    };
    stars.push_back(
        {d,
         {lightOf(qRed(tint)), lightOf(qGreen(tint)), lightOf(qBlue(tint))}});
  }
  return stars;
}

}  // namespace

QImage fitted(const QImage& image, QSize limit) {
  if (image.width() <= limit.width() && image.height() <= limit.height()) {
    return image;
  }
  return image.scaled(limit, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QImage evenedTowardsThePoles(const QImage& map) {
  QImage evened = map;
  const int rows = evened.height(), columns = evened.width();
  forEachLine(evened, [&](int row, QRgb* line) {
    const double latitude = kPi / 2 - (row + 0.5) / rows * kPi;
    const int width =
        std::min(columns, int(1 / std::max(std::cos(latitude), 1e-9)));
    if (width < 2) return;
    thread_local std::vector<QRgb> source;
    averageAlong(line, columns, width, source);
  });
  return evened;
}

QImage MapMaker::asMap(const QImage& image, QSize limit) {
  return evenedTowardsThePoles(fitted(image, limit));
}

QImage MapMaker::procedural(const std::string& key, QSize limit,
                            const std::function<QImage(QSize)>& make) {
  auto made = made_.find(key);
  if (made == made_.end()) {
    made = made_.emplace(key, make(kProceduralSize)).first;
  }
  return asMap(made->second, limit);
}

QImage MapMaker::surface(const Body& body, QSize limit) {
  if (auto map = sources_.load(body.maps)) {
    return asMap(map->convertToFormat(QImage::Format_RGB32), limit);
  }
  return procedural(body.node, limit, [&body](QSize size) {
    return proceduralSurface(body.fallback, size);
  });
}

std::optional<QImage> MapMaker::tellusNight(QSize limit) {
  auto lights = sources_.load(kTellusNightMaps);
  if (!lights) return std::nullopt;
  // The package's lights are faint; the night side should show its cities.
  QImage brighter = asMap(lights->convertToFormat(QImage::Format_RGB32), limit);
  forEachPixel(brighter,
               [](int, int, QRgb pixel) { return scaled(pixel, 1.6); });
  return brighter;
}

QImage MapMaker::tellusClouds(QSize limit) {
  if (auto clouded = sources_.load(kTellusCloudMaps)) {
    return asMap(cloudsOverBlue(*clouded), limit);
  }
  return procedural("tellus clouds", limit, [](QSize size) {
    return proceduralClouds(52, size, 0.45, 0.95, qRgb(255, 255, 255));
  });
}

QImage MapMaker::venusClouds(QSize limit) {
  if (auto tops = sources_.load(body("venus").maps)) {
    return asMap(hazeOf(*tops), limit);
  }
  return procedural("venus clouds", limit, [](QSize size) {
    return proceduralClouds(53, size, 0.7, 0.6, qRgb(245, 230, 190));
  });
}

QImage MapMaker::marsClouds(QSize limit) {
  return procedural("mars clouds", limit, [](QSize size) {
    return proceduralClouds(54, size, 0.12, 0.3, qRgb(250, 240, 232));
  });
}

QImage MapMaker::saturnRing() {
  return ringProfile(sources_.load(kSaturnRingMaps));
}

std::vector<QImage> MapMaker::skyFaces(int side) {
  const SkyGlow glow(sources_.load(kMilkyWayMaps));
  std::vector<QImage> faces;
  for (int f = 0; f < kSkyFaces; ++f) {
    QImage face(side, side, QImage::Format_RGB32);
    forEachPixel(face, [&](int column, int row, QRgb) {
      return glow.at(
          skyFaceDirection(f, (column + 0.5) / side, (row + 0.5) / side));
    });
    faces.push_back(face);
  }
  return faces;
}

std::vector<Star> MapMaker::stars(int count) {
  return starsOver(SkyGlow(sources_.load(kMilkyWayMaps)), count, 61);
}

// The corona round the Sun's disc, which fills the inner quarter: brightest
// at the limb, fading smoothly outwards. It is added to what lies behind,
// so the map holds its light ready multiplied by its strength, in sRGB as
// the colour channels are read: faint light keeps fine steps there, where
// a strength in the alpha channel would step by a visible amount.
QImage MapMaker::sunGlow() {
  constexpr int kSize = 256;
  constexpr double kDisc = 0.25;
  constexpr double kTint[] = {1.0, 0.855, 0.679};  // linear light
  QImage glow(kSize, kSize, QImage::Format_ARGB32);
  forEachPixel(glow, [&](int column, int row, QRgb) {
    const double dx = (column + 0.5) / kSize * 2 - 1;
    const double dy = (row + 0.5) / kSize * 2 - 1;
    const double r = std::sqrt(dx * dx + dy * dy);
    const double beyond = std::max(0.0, r - kDisc) / (1 - kDisc);
    const double fade = std::pow(std::max(0.0, 1 - beyond), 2);
    const double corona = r < kDisc ? 0.6
                                    : 0.6 * std::exp(-9 * beyond) * fade +
                                          0.12 * std::exp(-3 * beyond) * fade;
    const auto encoded = [&](double tint) {
      return engine::gl::srgbOfLinear(float(tint * corona));
    };
    return qRgba(encoded(kTint[0]), encoded(kTint[1]), encoded(kTint[2]), 255);
  });
  return glow;
}

}  // namespace world
