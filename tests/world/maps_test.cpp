// SPDX-License-Identifier: GPL-2.0-or-later
// The maps the generator makes from package files: which package's file it
// takes when several are there, the Tellus clouds read off a map that shows
// them over an even blue, and the rows towards the poles evened out.
#include "world/maps.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "world/catalogue.h"

namespace {

// A folder laid out as /usr/share is, holding only the files a case puts
// there.
class MapRoot {
 public:
  // A plain map of one colour at `path` below the root.
  void put(const std::string& path, QRgb colour, QSize size = {64, 32}) {
    QImage map(size, QImage::Format_RGB32);
    map.fill(colour);
    put(path, map);
  }
  void put(const std::string& path, const QImage& map) {
    const QString file = folder_.filePath(QString::fromStdString(path));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
    ASSERT_TRUE(map.save(file, nullptr, 100)) << path;
  }
  std::string path() const { return folder_.path().toStdString(); }

 private:
  QTemporaryDir folder_;
};

constexpr QSize kLimit{4096, 2048};

bool near(QRgb a, QRgb b) {
  return std::abs(qRed(a) - qRed(b)) <= 3 &&
         std::abs(qGreen(a) - qGreen(b)) <= 3 &&
         std::abs(qBlue(a) - qBlue(b)) <= 3;
}

TEST(PackageMapTest, TheBestSourcePresentIsTakenAndCredited) {
  const QRgb kBest = qRgb(200, 40, 40), kNext = qRgb(40, 200, 40);
  const struct {
    const char* body;
    const char* best;  // the file that must win, relative to the root
    const char* next;  // a file of lower rank, present as well
  } kCases[] = {
      {"mars", "openuniverse/textures/mars.jpg",
       "stellarium/textures/mars.png"},
      {"jupiter", "openuniverse/textures/jupiter.jpg",
       "stellarium/textures/jupiter.png"},
      {"iomoon", "openuniverse/textures/io.jpg", "stellarium/textures/io.png"},
      {"europa", "openuniverse/textures/europa.jpg",
       "stellarium/textures/europa.png"},
      {"callisto", "openuniverse/textures/callisto.jpg",
       "stellarium/textures/callisto.png"},
      // The band north of Antarctica in marble's larger map rules it out.
      {"tellus", "xplanet/images/earth.jpg",
       "marble/data/maps/earth/bluemarble/bluemarble.jpg"},
      {"tellus", "stellarium/textures/earth_cmap.png",
       "marble/data/maps/earth/bluemarble/bluemarble.jpg"},
      // Where the larger file would add no true detail, it is passed over.
      {"mercury", "stellarium/textures/mercury.png",
       "openuniverse/textures/mercury.jpg"},
      {"ganymedes", "stellarium/textures/ganymede.png",
       "openuniverse/textures/ganymede.jpg"},
      // Without the best, the next is taken.
      {"mars", "stellarium/textures/mars.png", nullptr},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.body) + " from " + c.best);
    MapRoot root;
    root.put(c.best, kBest);
    if (c.next) root.put(c.next, kNext, {128, 64});
    world::MapSources sources(root.path());
    world::MapMaker maps(sources);
    const QImage map = maps.surface(world::body(c.body), kLimit);
    EXPECT_TRUE(near(map.pixel(10, 16), kBest));
    EXPECT_EQ(sources.creditsUsed().size(), 1u);
    EXPECT_TRUE(sources.creditsUsed().contains(c.best));
  }
}

// Every credit names its source package and a licence, which the install's
// copyright file is built from.
TEST(PackageMapTest, EveryCreditNamesItsPackageAndLicence) {
  std::vector<world::PackageMap> all = {world::kTellusNightMaps.begin(),
                                        world::kTellusNightMaps.end()};
  for (const auto* list : {&world::kTellusCloudMaps, &world::kSaturnRingMaps,
                           &world::kMilkyWayMaps}) {
    all.insert(all.end(), list->begin(), list->end());
  }
  for (const world::Body& b : world::bodies()) {
    all.insert(all.end(), b.maps.begin(), b.maps.end());
  }
  for (const world::PackageMap& map : all) {
    SCOPED_TRACE(map.path);
    const std::string credit = map.credit;
    const std::string package = map.path.substr(0, map.path.find('/'));
    EXPECT_NE(credit.find("from " + package), std::string::npos);
    bool namesLicence = false;
    for (const char* licence :
         {"GPL-2+", "CC BY-SA", "public domain", "not copyrighted"}) {
      namesLicence = namesLicence || credit.find(licence) != std::string::npos;
    }
    EXPECT_TRUE(namesLicence) << credit;
  }
}

// Clouds over an even blue, the blue paler (a thin veil) in the upper half:
// the cloud's cover comes from how white a pixel is, so where the map is
// clear blue, veiled or not, no cloud shows.
TEST(TellusCloudTest, CoverComesFromWhitenessOverTheBlueAlone) {
  QImage clouded(256, 128, QImage::Format_RGB32);
  clouded.fill(qRgb(0, 150, 200));
  for (int row = 0; row < 64; ++row) {
    for (int column = 0; column < 256; ++column) {
      clouded.setPixel(column, row, qRgb(40, 170, 210));
    }
  }
  for (int row = 80; row < 100; ++row) {
    for (int column = 100; column < 140; ++column) {
      clouded.setPixel(column, row, qRgb(255, 255, 255));
    }
  }
  MapRoot root;
  root.put("openuniverse/textures/earthcld.jpg", clouded);
  world::MapSources sources(root.path());
  world::MapMaker maps(sources);
  const QImage clouds = maps.tellusClouds(kLimit);
  EXPECT_EQ(clouds.size(), clouded.size());
  EXPECT_GE(qAlpha(clouds.pixel(120, 90)), 220) << "the cloud";
  EXPECT_EQ(qAlpha(clouds.pixel(120, 110)), 0) << "clear blue";
  EXPECT_EQ(qAlpha(clouds.pixel(120, 40)), 0) << "the veil";
  EXPECT_EQ(qRed(clouds.pixel(120, 90)), 255);
  EXPECT_TRUE(
      sources.creditsUsed().contains("openuniverse/textures/earthcld.jpg"));
}

// The largest step between neighbours along `row`, over every channel.
int largestStepAlong(const QImage& map, int row) {
  int largest = 0;
  for (int column = 0; column < map.width(); ++column) {
    const QRgb a = map.pixel(column, row);
    const QRgb b = map.pixel((column + 1) % map.width(), row);
    largest = std::max(
        {largest, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
         std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
  }
  return largest;
}

// A map striped black and white from pole to pole, as a source's streaks
// run into its poles: within a few degrees of a pole each row comes out
// nearly even, while the rows near the equator keep their stripes whole.
TEST(PoleTest, StripesRunningIntoThePolesAreEvenedOut) {
  QImage striped(512, 256, QImage::Format_ARGB32);
  for (int row = 0; row < striped.height(); ++row) {
    for (int column = 0; column < striped.width(); ++column) {
      const int level = (column / 2) % 2 ? 255 : 0;
      striped.setPixel(column, row, qRgba(level, level, level, level));
    }
  }
  const QImage evened = world::evenedTowardsThePoles(striped);
  for (int row = 0; row < evened.height(); ++row) {
    SCOPED_TRACE(row);
    const double latitude =
        90 - (row + 0.5) / evened.height() * 180;  // degrees
    const double acrossAPixel = 1 / std::cos(latitude * std::numbers::pi / 180);
    if (acrossAPixel >= 16) {
      EXPECT_LE(largestStepAlong(evened, row), 255 / 8);
    } else if (std::abs(latitude) < 60) {
      EXPECT_EQ(evened.pixel(10, row), striped.pixel(10, row));
      EXPECT_EQ(largestStepAlong(evened, row), 255);
    }
  }
}

}  // namespace
