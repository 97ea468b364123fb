// SPDX-License-Identifier: GPL-2.0-or-later
#include "world/pictures.h"

#include <libnoise/noise.h>

#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "world/bitmap_folder.h"
#include "world/globe_painter.h"
#include "world/portraits.h"
#include "world/random.h"
#include "world/sampling.h"
#include "world/sun_gif.h"

namespace world {

namespace {

// Makes the program's pictures and writes them to one folder. writePictures is the way in: it
// saves the star fields, the mesh, the icon and the emblems, which are painted here, and then the
// Sun and the portraits, which the engine draws if it can. Where the engine gives nothing,
// writeSun and writePortraits fall back on painted versions under the same file names. The tables
// of files and sizes drive the loops, and credits and portraits are matched to their pictures by
// position. The MapMaker passed along supplies the maps for the painted globes.
constexpr double kPi = std::numbers::pi;

// Adds `tint` times `level` to the pixel, as light adds up, so the haze shows through a faint star
// and overlapping stars grow brighter. qRgb makes the result opaque whatever alpha the pixel had.
QRgb added(QRgb pixel, QRgb tint, double level) {
  return qRgb(channel(qRed(pixel) + qRed(tint) * level),
              channel(qGreen(pixel) + qGreen(tint) * level),
              channel(qBlue(pixel) + qBlue(tint) * level));
}

// The name's ending picks the format: a name that does not end in .png is encoded as jpg, which
// carries no transparency.
void save(const QImage& picture, const std::string& folder, const char* file) {
  const std::string name(file);
  const char* format = name.ends_with(".png") ? "png" : "jpg";
  writeFile(folder + "/" + name, encoded(picture, format));
}

// The 16 colours of the icon; colour 0 is transparent.
const QList<QRgb> kIconColours{
    qRgba(0, 0, 0, 0),   qRgb(0, 0, 0),       qRgb(20, 30, 70),
    qRgb(40, 80, 170),   qRgb(90, 150, 230),  qRgb(170, 210, 255),
    qRgb(255, 255, 255), qRgb(255, 250, 180), qRgb(255, 225, 60),
    qRgb(250, 170, 30),  qRgb(220, 100, 20),  qRgb(140, 50, 10),
    qRgb(200, 180, 140), qRgb(130, 120, 100), qRgb(90, 90, 110),
    qRgb(170, 170, 185)};

// `picture` in the icon's colours: each pixel takes the nearest of them,
// without dithering (a 32 x 32 icon shows every dot).
QImage inIconColours(const QImage& picture) {
  QImage indexed(picture.size(), QImage::Format_Indexed8);
  // The table has to be set before the first setPixel, which refuses an index the table does not
  // hold.
  indexed.setColorTable(kIconColours);
  for (int row = 0; row < picture.height(); ++row) {
    for (int column = 0; column < picture.width(); ++column) {
      const QRgb pixel = picture.pixel(column, row);
      int best = 0;
      // A pixel less than half opaque keeps index 0, so soft antialiased edges become hard ones.
      if (qAlpha(pixel) >= 128) {
        long bestDistance = -1;
        // The search skips colour 0: its RGB is black too, so an opaque black pixel could
        // otherwise turn transparent.
        for (int i = 1; i < kIconColours.size(); ++i) {
          const long dr = qRed(pixel) - qRed(kIconColours[i]);
          const long dg = qGreen(pixel) - qGreen(kIconColours[i]);
          const long db = qBlue(pixel) - qBlue(kIconColours[i]);
          const long distance = dr * dr + dg * dg + db * db;
          // The first candidate is taken because -1 marks "none yet"; on a tie the lower index
          // stays. For example (100, 100, 110) lies 200 from colour 14 (90, 90, 110) but 1400 from
          // colour 13 (130, 120, 100), so it becomes 14.
          if (bestDistance < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
          }
        }
      }
      indexed.setPixel(column, row, uint(best));
    }
  }
  return indexed;
}

// A new QImage has uninitialised pixels; the fill gives the painters a clear ground.
QImage transparentPicture(QSize size) {
  QImage picture(size, QImage::Format_ARGB32);
  picture.fill(Qt::transparent);
  return picture;
}

// The planet maps: a cloudy Tellus lit from the upper left.
QImage globeEmblem(MapMaker& maps) {
  QImage emblem = transparentPicture({90, 78});
  const QImage surface = maps.surface(body("tellus"), {512, 256});
  const QImage clouds = maps.tellusClouds({512, 256});
  // The globe spans x 10 to 80 and y 4 to 74, which leaves a clear margin all round in the 90 x 78
  // picture.
  const GlobeView view{.centre = {45, 39},
                       .radius = 35,
                       .tilt = -0.4,
                       .lean = 0.3,
                       .turn = 0.6,
                       .light = std::array{-0.6, 0.5, 0.65}};
  paintGlobe(emblem, surface, view, &clouds);
  return emblem;
}

// The window toolkit: a small window with a title bar, a slider and a
// button.
QImage windowEmblem() {
  QImage emblem = transparentPicture({61, 53});
  QPainter painter(&emblem);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF frame(3.5, 4.5, 54, 44);
  painter.setPen(QPen(QColor(190, 205, 230), 1.5));
  painter.setBrush(QColor(25, 30, 50));
  painter.drawRoundedRect(frame, 5, 5);
  QPainterPath title;
  title.addRoundedRect(frame, 5, 5);
  // The title bar is a plain rectangle; the clip to the frame's outline keeps its square upper
  // corners from sticking out of the rounded ones.
  painter.setClipPath(title);
  painter.fillRect(QRectF(frame.left(), frame.top(), frame.width(), 10),
                   QColor(60, 110, 190));
  painter.setClipping(false);
  painter.setPen(Qt::NoPen);
  for (int dot = 0; dot < 3; ++dot) {
    painter.setBrush(QColor(230, 235, 245));
    painter.drawEllipse(QPointF(10 + dot * 6, 9.5), 2, 2);
  }
  painter.setPen(QPen(QColor(150, 165, 190), 2, Qt::SolidLine, Qt::RoundCap));
  painter.drawLine(QPointF(10, 26), QPointF(51, 26));
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(240, 200, 80));
  painter.drawEllipse(QPointF(34, 26), 3.5, 3.5);
  painter.setBrush(QColor(60, 110, 190));
  painter.drawRoundedRect(QRectF(30, 34, 21, 9), 3, 3);
  return emblem;
}

// The 3D engine: a turned icosahedron in wire frame, its far edges dimmer.
QImage wireEmblem() {
  QImage emblem = transparentPicture({78, 74});
  // The golden ratio. The 12 corners are (0, ±1, ±g), (±1, ±g, 0) and (±g, 0, ±1), which makes
  // each edge 2 long.
  const double g = (1 + std::sqrt(5.0)) / 2;
  std::vector<std::array<double, 3>> corners;
  for (double a : {-1.0, 1.0}) {
    for (double b : {-g, g}) {
      corners.push_back({0, a, b});
      corners.push_back({a, b, 0});
      corners.push_back({b, 0, a});
    }
  }
  // A turn that shows the solid from an oblique side.
  const double yaw = 0.5, pitch = 0.4;
  // Turns about y by `yaw`, then about x by `pitch`. The new x, y and z are worked out from the
  // old values before c is overwritten; z is kept for the depth of the edges.
  for (auto& c : corners) {
    const double x = c[0] * std::cos(yaw) + c[2] * std::sin(yaw);
    const double z = -c[0] * std::sin(yaw) + c[2] * std::cos(yaw);
    const double y = c[1] * std::cos(pitch) - z * std::sin(pitch);
    c = {x, y, c[1] * std::sin(pitch) + z * std::cos(pitch)};
  }
  QPainter painter(&emblem);
  painter.setRenderHint(QPainter::Antialiasing);
  // Each corner lies sqrt(1 + g²), about 1.90, from the centre, so the scale is about 17.3 pixels
  // a unit and no corner lands more than 33 pixels from (39, 37).
  const double scale = 33 / std::sqrt(1 + g * g);
  auto at = [&](const std::array<double, 3>& c) {
    return QPointF(39 + c[0] * scale, 37 - c[1] * scale);
  };
  for (size_t i = 0; i < corners.size(); ++i) {
    for (size_t j = i + 1; j < corners.size(); ++j) {
      const double dx = corners[i][0] - corners[j][0];
      const double dy = corners[i][1] - corners[j][1];
      const double dz = corners[i][2] - corners[j][2];
      // Two corners share an edge when their squared distance is 4. The turn keeps distances, and
      // the tolerance absorbs rounding.
      if (std::abs(dx * dx + dy * dy + dz * dz - 4) > 1e-6)
        continue;  // no edge
      // The middle of an edge lies g from the centre, so its z divided by g runs from -1 (far) to
      // 1 (near). The level then runs from 50 to 250 and the pen's width from 1.0 to 2.2.
      const double depth = (corners[i][2] + corners[j][2]) / (2 * g);
      const int level = channel(150 + 100 * depth);
      painter.setPen(QPen(QColor(level / 2, level, 255), 1.6 + 0.6 * depth));
      painter.drawLine(at(corners[i]), at(corners[j]));
    }
  }
  return emblem;
}

// Nodes not listed get 0, Saturn among them; its painted portrait shows the ring through a larger
// lean instead.
double bodyTiltRadians(const std::string& node) {
  // The axial tilts the program gives the bodies, in degrees.
  if (node == "tellus") return 23 * kPi / 180;
  if (node == "mars") return 24 * kPi / 180;
  if (node == "jupiter") return 3 * kPi / 180;
  if (node == "uranus") return 98 * kPi / 180;
  return 0;
}

// The pictures `draw` makes with the engine from the detailed world (its
// maps in the Bitmaps/ folder beside it); nullopt, reported on the
// standard error, where no OpenGL context can be made.
template <typename Draw>
auto drawnByTheEngine(const std::string& detailedWorld, const char* what,
                      Draw draw) {
  // absolutePath() gives the folder without the file name, also for a relative path, so "Bitmaps"
  // ends up beside the world file.
  const std::string bitmaps = QFileInfo(QString::fromStdString(detailedWorld))
                                  .absolutePath()
                                  .toStdString() +
                              "/Bitmaps";
  std::string why;
  auto drawn = draw(detailedWorld, bitmaps, why);
  if (!drawn) {
    // `what` brings its own verb, as in "the portraits are", to fit before "painted". The failure
    // is only reported; the caller has to check the empty result and paint for itself.
    std::fprintf(stderr,
                 "heliovex_worldgen: no OpenGL here (%s): %s painted without "
                 "the engine\n",
                 why.c_str(), what);
  }
  return drawn;
}

void writePortraits(MapMaker& maps, const std::string& folder,
                    const std::string& detailedWorld) {
  const auto drawn =
      drawnByTheEngine(detailedWorld, "the portraits are", enginePortraits);
  for (size_t i = 0; i < kPortraits.size(); ++i) {
    // The engine's portraits are taken by index, so they must come in the order of kPortraits. A
    // portrait is painted only when the engine gave none.
    save(drawn ? (*drawn)[i] : paintedPortrait(maps, kPortraits[i].node),
         folder, kPortraits[i].file);
  }
}

void writeSun(const std::string& folder, const std::string& detailedWorld) {
  const auto drawn =
      drawnByTheEngine(detailedWorld, "the Sun is", engineSunFrames);
  writeFile(folder + "/sun.gif", sunGif(drawn ? *drawn : paintedSunFrames()));
}

}  // namespace

const std::vector<Picture> kStarFields{{"bigstars.png", {200, 170}},
                                       {"Image4.png", {695, 330}},
                                       {"Image5.png", {201, 185}},
                                       {"Image6.png", {300, 90}}};
// The order and sizes must agree with creditEmblems: writePictures pairs the two by index, and
// each emblem function sets its own size.
const std::vector<Picture> kCredits{{"credit1.png", {90, 78}},
                                    {"credit2.png", {61, 53}},
                                    {"credit3.png", {78, 74}}};
// The file name and the node can differ, as with io.png and "iomoon"; the node is the key for
// body() and for the special cases in paintedPortrait.
const std::vector<Portrait> kPortraits{
    {"mercury.png", "mercury"},     {"venus.png", "venus"},
    {"tellus.png", "tellus"},       {"moon.png", "moon"},
    {"mars.png", "mars"},           {"jupiter.png", "jupiter"},
    {"saturn.png", "saturn"},       {"uranus.png", "uranus"},
    {"neptune.png", "neptune"},     {"pluto.png", "pluto"},
    {"io.png", "iomoon"},           {"europa.png", "europa"},
    {"ganymedes.png", "ganymedes"}, {"callisto.png", "callisto"},
    {"rhea.png", "rhea"},           {"titan.png", "titan"},
    {"japetus.png", "japetus"},     {"triton.png", "triton"},
    {"charon.png", "charon"}};

QImage starField(QSize size, int seed, double brightness) {
  QImage field(size, QImage::Format_RGB32);
  noise::module::Perlin haze;
  haze.SetSeed(seed);
  haze.SetOctaveCount(5);
  for (int row = 0; row < size.height(); ++row) {
    for (int column = 0; column < size.width(); ++column) {
      const double x = 3.0 * column / size.width();
      // Divided by the width as well, so the haze has the same scale both ways and is not
      // stretched in a wide picture.
      const double y = 3.0 * row / size.width();
      // Two distant slices of the same noise serve as separate violet and blue clouds. Negative
      // noise is cut to 0, which leaves dark gaps between them.
      const double violet = std::max(0.0, haze.GetValue(x, y, 0.5));
      const double blue = std::max(0.0, haze.GetValue(x, y, 3.5));
      field.setPixel(column, row,
                     qRgb(channel(brightness * 34 * violet),
                          channel(brightness * (8 * violet + 16 * blue)),
                          channel(brightness * (40 * violet + 44 * blue) + 4)));
    }
  }
  Random random(seed);
  constexpr QRgb kTints[] = {qRgb(190, 210, 255), qRgb(255, 255, 255),
                             qRgb(255, 240, 205), qRgb(255, 210, 170)};
  // One star for every 60 pixels: 200 x 170 gives 566.
  const int stars = size.width() * size.height() / 60;
  for (int star = 0; star < stars; ++star) {
    // Each star draws x, y, level and tint in this order from one generator, so one more or one
    // fewer draw changes every star after it.
    const int x = int(random.unit() * size.width());
    const int y = int(random.unit() * size.height());
    // The fourth power makes most stars faint: a draw of 0.5 gives 0.15 + 0.85 x 0.0625, about
    // 0.20 of the brightness, while one near 1 gives almost all of it.
    const double level =
        brightness * (0.15 + 0.85 * std::pow(random.unit(), 4));
    const QRgb tint = kTints[random.next() % 4];
    field.setPixel(x, y, added(field.pixel(x, y), tint, level));
    // Only draws of about 0.80 or more reach half the brightness and go on to get a cross.
    if (level < 0.5 * brightness) continue;
    // The brightest stars get a small cross of light.
    for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
      // A star on the border has arms outside the picture; those are skipped.
      if (field.valid(x + dx, y + dy)) {
        field.setPixel(x + dx, y + dy,
                       added(field.pixel(x + dx, y + dy), tint, level * 0.35));
      }
    }
  }
  return field;
}

QImage linesMesh() {
  // A smoked glass over the picture beneath, finely ruled: the lines a
  // little lighter than the glass between them, so the mesh dims the
  // picture evenly under the description and still shows on black.
  const QRgb kLine = qRgba(34, 38, 48, 140);
  const QRgb kGlass = qRgba(0, 0, 0, 115);
  QImage mesh(kLines.size, QImage::Format_ARGB32);
  for (int row = 0; row < mesh.height(); ++row) {
    for (int column = 0; column < mesh.width(); ++column) {
      // Glass is left only where row and column are both odd, one pixel in each 2 x 2 block; the
      // other three are line.
      const bool line = row % 2 == 0 || column % 2 == 0;
      mesh.setPixel(column, row, line ? kLine : kGlass);
    }
  }
  return mesh;
}

QImage windowIcon() {
  QImage icon = transparentPicture(kIcon.size);
  QPainter painter(&icon);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(90, 90, 110), 1));
  painter.setBrush(Qt::NoBrush);
  // Painted first, so that the Sun and the planet cover the parts of the orbit behind them.
  painter.drawEllipse(QRectF(3.5, 7.5, 26, 17));  // the orbit
  QRadialGradient sunLight(QPointF(12, 14), 8, QPointF(10.5, 12.5));
  // The three stops are colours 7, 8 and 9 of the icon's table, so the gradient survives the
  // reduction as bands of yellow to orange.
  sunLight.setColorAt(0, QColor(255, 250, 180));
  sunLight.setColorAt(0.6, QColor(255, 225, 60));
  sunLight.setColorAt(1, QColor(250, 170, 30));
  painter.setPen(Qt::NoPen);
  painter.setBrush(sunLight);
  painter.drawEllipse(QPointF(12, 14), 7.5, 7.5);
  painter.setBrush(QColor(40, 80, 170));
  painter.drawEllipse(QPointF(25, 22), 4, 4);
  painter.setBrush(QColor(90, 150, 230));
  painter.drawEllipse(QPointF(24, 21), 2, 2);
  painter.setPen(QPen(QColor(200, 180, 140), 1.2));
  painter.setBrush(Qt::NoBrush);
  painter.drawEllipse(QRectF(18.5, 20.5, 13, 3.5));  // its ring
  // Painting is ended before the pixels are read for the reduction to 16 colours.
  painter.end();
  return inIconColours(icon);
}

std::vector<QImage> creditEmblems(MapMaker& maps) {
  return {globeEmblem(maps), windowEmblem(), wireEmblem()};
}

QImage paintedPortrait(MapMaker& maps, const std::string& node) {
  // The size factor also seeds the stars below, so bodies of different sizes generally get
  // different skies, and a body gets the same one on each run.
  const Body& b = body(node);
  QImage portrait =
      starField(kPortraitSize, 100 + int(b.sizeFactor * 1000), 0.9);
  const bool ringed = node == "saturn";
  // Saturn's globe is smaller to leave room for the ring, and leans more so that the ring opens
  // instead of showing edge-on.
  const GlobeView view{.centre = {75, 56},
                       .radius = ringed ? 29.0 : 44.0,
                       .tilt = bodyTiltRadians(node),
                       .lean = ringed ? 0.38 : 0.15,
                       .light = std::array{1.0, 0.15, 0.45}};
  const QImage surface = maps.surface(b, {1024, 512});
  std::optional<QImage> clouds;
  if (node == "tellus") clouds = maps.tellusClouds({1024, 512});
  if (node == "venus") clouds = maps.venusClouds({1024, 512});
  // The ring and the clouds are handed on as pointers, so these images must live until paintGlobe
  // returns.
  const QImage ringProfile = maps.saturnRing();
  std::optional<GlobeRing> ring;
  if (ringed) ring = GlobeRing{kRingInner, kRingOuter, &ringProfile};
  paintGlobe(portrait, surface, view, clouds ? &*clouds : nullptr, ring);
  return portrait;
}

void writePictures(MapMaker& maps, const std::string& folder,
                   const std::string& detailedWorld) {
  // The seeds count up from 1 in the order of kStarFields; reordering that table changes the
  // skies.
  int seed = 1;
  for (const Picture& field : kStarFields) {
    // The help and facts panels carry text: their stars stay dimmer.
    const bool underText = std::string(field.file) != "bigstars.png" &&
                           std::string(field.file) != "Image5.png";
    save(starField(field.size, seed++, underText ? 0.6 : 0.9), folder,
         field.file);
  }
  save(linesMesh(), folder, kLines.file);
  save(windowIcon(), folder, kIcon.file);
  const std::vector<QImage> emblems = creditEmblems(maps);
  // An entry added to kCredits needs an emblem at the same place in creditEmblems, or this reads
  // past its end.
  for (size_t i = 0; i < kCredits.size(); ++i) {
    save(emblems[i], folder, kCredits[i].file);
  }
  writeSun(folder, detailedWorld);
  writePortraits(maps, folder, detailedWorld);
}

}  // namespace world
