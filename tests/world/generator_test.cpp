// SPDX-License-Identifier: GPL-2.0-or-later
// The generator as the build runs it: the same bytes on every run, a whole
// world without the map packages, and clear errors for a bad command line.
#include <gtest/gtest.h>

#include <QImage>
#include <QImageReader>
#include <fstream>

#include "tests/world/world_test_support.h"

namespace {

using worldtest::filesBelow;
using worldtest::kMapRoot;
using worldtest::kRuntimeFolder;
using worldtest::runGenerator;
using worldtest::TempFolder;

// The generator's part of the runtime folder: the worlds and their maps.
std::map<std::string, std::string> worldFiles(
    const worldtest::fs::path& folder) {
  std::map<std::string, std::string> files = filesBelow(folder / "Bitmaps");
  for (const char* world : worldtest::kWorlds) {
    files[world] = worldtest::readBytes(folder / world);
  }
  return files;
}

void expectSameFiles(const std::map<std::string, std::string>& made,
                     const std::map<std::string, std::string>& built) {
  ASSERT_FALSE(built.empty());
  for (const auto& [file, bytes] : built) {
    SCOPED_TRACE(file);
    ASSERT_TRUE(made.contains(file)) << "not made again";
    EXPECT_TRUE(made.at(file) == bytes) << "different bytes";
  }
  EXPECT_EQ(made.size(), built.size());
}

TEST(GeneratorTest, MakesTheSameWorldsByteForByteAsTheBuildDid) {
  const TempFolder out;
  const auto run = runGenerator(
      {"worlds", "--maps", kMapRoot, "--out", out.path().string()});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  expectSameFiles(worldFiles(out.path()), worldFiles(kRuntimeFolder));
}

TEST(GeneratorTest, MakesTheSamePicturesByteForByteAsTheBuildDid) {
  const TempFolder out;
  const auto run = runGenerator({"pictures", "--maps", kMapRoot, "--world",
                                 (kRuntimeFolder / "Heliovex.wld").string(),
                                 "--out", out.path().string()});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  expectSameFiles(filesBelow(out.path()),
                  filesBelow(worldtest::kPicturesFolder));
}

// With no package maps at all, every map is drawn from noise and the worlds
// are as whole as with them.
TEST(GeneratorTest, WithoutTheMapPackagesEveryMapIsDrawnInstead) {
  const TempFolder noPackages, out;
  const auto depfile = out.path() / "worlds.d";
  const auto run =
      runGenerator({"worlds", "--maps", noPackages.path().string(), "--out",
                    out.path().string(), "--depfile", depfile.string()});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  const auto packaged = worldFiles(kRuntimeFolder);
  for (const char* name : worldtest::kWorlds) {
    SCOPED_TRACE(name);
    const auto world = worldtest::readWorld(out.path() / name);
    for (const char* body : {"tellus", "jupiter", "saturn", "moon", "Satring",
                             "TellusCloud", "MarsCloud", "Stars"}) {
      SCOPED_TRACE(body);
      const auto* node = worldtest::nodeNamed(world, body);
      ASSERT_NE(node, nullptr);
      const std::string map = worldtest::mapOf(world, *node);
      QImageReader reader(
          QString::fromStdString((out.path() / "Bitmaps" / map).string()));
      EXPECT_TRUE(reader.size().isValid()) << map;
      if (std::string(body) != "MarsCloud") {
        // Drawn here, not converted from a package (the Mars clouds are
        // drawn either way).
        EXPECT_NE(worldtest::readBytes(out.path() / "Bitmaps" / map),
                  packaged.count("Bitmaps/" + map)
                      ? packaged.at("Bitmaps/" + map)
                      : "")
            << map;
      }
    }
  }
  // Installing the packages later must make the build run it again: it
  // depends on the folder where they would appear.
  EXPECT_NE(worldtest::readBytes(depfile).find(noPackages.path().string()),
            std::string::npos);
}

// A source map of `size`: of one hue (shades of grey) or of two colours,
// with a fine pattern so that it stays what it is when scaled down.
QImage sourceMap(QSize size, bool oneHue) {
  QImage map(size, QImage::Format_RGB32);
  for (int y = 0; y < size.height(); ++y) {
    for (int x = 0; x < size.width(); ++x) {
      const int shade = 100 + 60 * ((x / 8 + y / 8) % 2);
      const bool west = x < size.width() / 2;
      map.setPixel(x, y,
                   oneHue ? qRgb(shade, shade, shade)
                   : west ? qRgb(shade + 60, shade / 2, 40)
                          : qRgb(40, shade / 2, shade + 60));
    }
  }
  return map;
}

// Tellus and Mars, whose packages have the largest colour maps, keep them
// up to 2048 x 1024 and the Moon its 4096 x 2048 of one hue; any other body
// in colour, and every map of the small world, is scaled down.
TEST(GeneratorTest, EachMapKeepsItsSourcesSizeWithinItsWorldsLimit) {
  const TempFolder maps, out;
  const struct {
    const char* source;
    QSize size;
    bool oneHue;
    const char* body;
    QSize detailed, small;
  } kCases[] = {
      {"stellarium/textures/moon_4k.jpg",
       {4096, 2048},
       true,
       "moon",
       {4096, 2048},
       {512, 256}},
      {"openuniverse/textures/mars.jpg",
       {2048, 1024},
       false,
       "mars",
       {2048, 1024},
       {512, 256}},
      {"xplanet/images/earth.jpg",
       {4096, 2048},
       false,
       "tellus",
       {2048, 1024},
       {512, 256}},
      {"openuniverse/textures/jupiter.jpg",
       {2048, 1024},
       false,
       "jupiter",
       {1024, 512},
       {512, 256}},
  };
  for (const auto& c : kCases) {
    const worldtest::fs::path file = maps.path() / c.source;
    worldtest::fs::create_directories(file.parent_path());
    ASSERT_TRUE(sourceMap(c.size, c.oneHue)
                    .save(QString::fromStdString(file.string()), nullptr, 95));
  }
  const auto run = runGenerator(
      {"worlds", "--maps", maps.path().string(), "--out", out.path().string()});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  for (const auto& c : kCases) {
    for (const char* name : worldtest::kWorlds) {
      SCOPED_TRACE(std::string(c.body) + " in " + name);
      const auto world = worldtest::readWorld(out.path() / name);
      const std::string map =
          worldtest::mapOf(world, *worldtest::nodeNamed(world, c.body));
      const QImageReader reader(
          QString::fromStdString((out.path() / "Bitmaps" / map).string()));
      EXPECT_EQ(reader.size(),
                name == worldtest::kWorlds[0] ? c.detailed : c.small);
    }
  }
}

TEST(GeneratorTest, ABadCommandLineFailsWithAMessageThatSaysWhy) {
  const struct {
    std::vector<std::string> arguments;
    const char* message;
  } kCases[] = {
      {{}, "heliovex_worldgen: no command given\n"},
      {{"planets", "--maps", "/"},
       "heliovex_worldgen: unknown command planets\n"},
      {{"worlds", "--out", "/tmp"}, "heliovex_worldgen: --maps is missing\n"},
      {{"worlds", "--maps"},
       "heliovex_worldgen: expected --name value, got --maps\n"},
      {{"pictures", "--maps", "/", "--out", "/tmp"},
       "heliovex_worldgen: --world is missing\n"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.message);
    const auto run = runGenerator(c.arguments);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.errors, c.message);
  }
}

TEST(GeneratorTest, AWorldThatCannotBeWrittenFailsNamingTheFile) {
  const TempFolder out;
  // A file where the bitmap folder should be.
  worldtest::fs::create_directories(out.path() / "run");
  { std::ofstream(out.path() / "run" / "Bitmaps") << "in the way"; }
  const auto run = runGenerator(
      {"worlds", "--maps", kMapRoot, "--out", (out.path() / "run").string()});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.errors.find("Bitmaps"), std::string::npos) << run.errors;
}

}  // namespace
