// SPDX-License-Identifier: GPL-2.0-or-later
// The two worlds the build wrote into the runtime folder: every name the
// program looks up, the special nodes the engine draws apart, the maps in
// Bitmaps/ and the difference between the detailed and the small world.
#include <gtest/gtest.h>

#include <QImage>
#include <QImageReader>
#include <algorithm>
#include <array>
#include <cmath>

#include "tests/world/world_test_support.h"
#include "world/world_file.h"

namespace {

using worldtest::Json;
using worldtest::kRuntimeFolder;
using worldtest::nodeNamed;

// Every name the program passes to a look-up, spelled as it passes them.
constexpr const char* kObjectNames[] = {
    "mercury",    "venus",     "tellus",   "mars",  "moon",    "jupiter",
    "saturn",     "uranus",    "neptune",  "pluto", "bigsun",  "iomoon",
    "europa",     "ganymedes", "callisto", "rhea",  "titan",   "japetus",
    "triton",     "charon",    "Mercury",  "Venus", "Mars",    "Jupiter",
    "Saturn",     "Moon",      "Uranus",   "Pluto", "Satring", "TellusCloud",
    "VenusCloud", "MarsCloud"};
constexpr const char* kLightNames[] = {"NewLight1", "NewLight2", "NewLight3",
                                       "NewLight4", "NewLight5"};
constexpr std::array<double, 3> kSunPlace{1024, 768, 1000000};

class WorldFileTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    world = worldtest::readWorld(kRuntimeFolder / GetParam());
  }
  const Json& node(const char* name) {
    const Json* found = nodeNamed(world, name);
    if (!found) throw std::runtime_error(std::string("no node ") + name);
    return *found;
  }
  const Json& materialOf(const char* name) {
    const size_t mesh = node(name)["mesh"].get<size_t>();
    return world["materials"][world["meshes"][mesh]["primitives"][0]["material"]
                                  .get<size_t>()];
  }
  Json world;
};

TEST_P(WorldFileTest, EveryObjectTheProgramLooksUpIsOneNodeWithAMesh) {
  for (const char* name : kObjectNames) {
    SCOPED_TRACE(name);
    const Json* found = nodeNamed(world, name);
    ASSERT_NE(found, nullptr) << "missing, or more than one node of that name";
    EXPECT_TRUE(found->contains("mesh"));
  }
}

TEST_P(WorldFileTest, TheFiveLightsArePointLightsWhereTheSunStands) {
  const Json& lights = world["extensions"]["KHR_lights_punctual"]["lights"];
  for (const char* name : kLightNames) {
    SCOPED_TRACE(name);
    const Json& light = node(name);
    const size_t index =
        light["extensions"]["KHR_lights_punctual"]["light"].get<size_t>();
    EXPECT_EQ(lights[index]["type"], "point");
    EXPECT_EQ(light["translation"], Json(kSunPlace));
  }
}

TEST_P(WorldFileTest, TheCameraIsAPerspectiveCamera) {
  const Json& camera = node("camera");
  ASSERT_TRUE(camera.contains("camera"));
  EXPECT_EQ(world["cameras"][camera["camera"].get<size_t>()]["type"],
            "perspective");
}

TEST_P(WorldFileTest, TheSkyIsAnUnlitBackgroundAndTheSunGlowsAtItsPlace) {
  EXPECT_EQ(node("Stars")["extras"]["background"], true);
  EXPECT_TRUE(
      materialOf("Stars")["extensions"].contains("KHR_materials_unlit"));
  EXPECT_EQ(node("SunGlow")["extras"]["billboard"], true);
  EXPECT_EQ(node("SunGlow")["translation"], Json(kSunPlace));
  EXPECT_TRUE(
      materialOf("SunGlow")["extensions"].contains("KHR_materials_unlit"));
}

// Both skies hold as many stars, points of light on the sky's sphere.
TEST_P(WorldFileTest, TheStarsArePointsOfLightOnTheSky) {
  const Json& mesh = world["meshes"][node("Stars")["mesh"].get<size_t>()];
  int pointLists = 0;
  for (const Json& primitive : mesh["primitives"]) {
    if (primitive.value("mode", 4) != 0) continue;
    ++pointLists;
    const Json& places =
        world["accessors"][primitive["attributes"]["POSITION"].get<size_t>()];
    EXPECT_EQ(places["count"], world::kStars);
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(places["max"][axis].get<double>(), world::kSkyRadius,
                  world::kSkyRadius * 0.01);
      EXPECT_NEAR(places["min"][axis].get<double>(), -world::kSkyRadius,
                  world::kSkyRadius * 0.01);
    }
    const Json& lights =
        world["accessors"][primitive["attributes"]["COLOR_0"].get<size_t>()];
    EXPECT_EQ(lights["count"], world::kStars);
    EXPECT_EQ(lights["type"], "VEC3");
  }
  EXPECT_EQ(pointLists, 1);
}

TEST_P(WorldFileTest, CloudsAndTheRingAreSeeThrough) {
  for (const char* name :
       {"Satring", "TellusCloud", "VenusCloud", "MarsCloud", "SunGlow"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(materialOf(name)["alphaMode"], "BLEND");
  }
}

TEST_P(WorldFileTest, TellusHasAnAtmosphereAndCityLightsOnItsNightSide) {
  ASSERT_TRUE(node("tellus")["extras"].contains("atmosphere"));
  EXPECT_EQ(node("tellus")["extras"]["atmosphere"].size(), 3u);
  EXPECT_FALSE(worldtest::mapOf(world, node("tellus"), true).empty());
}

// What the engine keeps of a map: one byte a pixel for greys or a white
// layer of alpha, four for colour.
int bytesPerPixel(const QImage& map) {
  if (map.format() == QImage::Format_Grayscale8) return 1;
  const QImage pixels = map.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < pixels.height(); ++y) {
    for (int x = 0; x < pixels.width(); ++x) {
      if ((pixels.pixel(x, y) & 0xffffff) != 0xffffff) return 4;
    }
  }
  return 1;
}

// The map's bytes with its mipmaps, each level half the side of the last.
double chainBytes(QSize size, int bytesPerPixel) {
  double bytes = 0;
  for (int w = size.width(), h = size.height();;
       w = std::max(1, w / 2), h = std::max(1, h / 2)) {
    bytes += double(w) * h * bytesPerPixel;
    if (w == 1 && h == 1) return bytes;
  }
}

TEST_P(WorldFileTest, EveryMapIsAFileOfTheBitmapFolderWithinTheWorldsSize) {
  const bool detailed = std::string(GetParam()) == "Heliovex.wld";
  const world::WorldForm& form =
      detailed ? world::kDetailedWorld : world::kSmallWorld;
  ASSERT_FALSE(world["images"].empty());
  double megabytes = 0;
  for (const Json& image : world["images"]) {
    const std::string uri = image["uri"];
    SCOPED_TRACE(uri);
    EXPECT_EQ(uri.find('/'), std::string::npos) << "a bare file name";
    const QImage map(
        QString::fromStdString((kRuntimeFolder / "Bitmaps" / uri).string()));
    ASSERT_FALSE(map.isNull());
    const int bytes = bytesPerPixel(map);
    // Greys and layers may be as large as the grey limit, colour as
    // Tellus's and Mars's.
    const QSize limit = bytes == 1 ? form.greyLimit : form.largeMapLimit;
    EXPECT_LE(map.width(), limit.width());
    EXPECT_LE(map.height(), limit.height());
    megabytes += chainBytes(map.size(), bytes) / (1 << 20);
  }
  if (detailed) {
    EXPECT_LE(megabytes, world::kDetailedMapMegabytes);
  }
}

// The mean step between neighbours along a row, over every channel.
double meanStepAlong(const QImage& map, int row) {
  double sum = 0;
  for (int column = 0; column < map.width(); ++column) {
    const QRgb a = map.pixel(column, row);
    const QRgb b = map.pixel((column + 1) % map.width(), row);
    sum += std::max(
        {std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
         std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
  }
  return sum / map.width();
}

// Within a few degrees of a pole a row of a globe's map spans a circle
// only a few pixels round: stripes there are a source's streaks, which
// would radiate from the pole. Such a row changes by at most a few levels
// from one pixel to the next (the compression's own noise stays below
// that). The sky and the ring are no globes' maps.
TEST_P(WorldFileTest, NoGlobesMapHasStripesAtItsPoles) {
  for (const Json& image : world["images"]) {
    const std::string uri = image["uri"];
    if (uri.starts_with("stars-") || uri.starts_with("satring") ||
        uri.starts_with("sunglow")) {
      continue;
    }
    SCOPED_TRACE(uri);
    const QImage map(
        QString::fromStdString((kRuntimeFolder / "Bitmaps" / uri).string()));
    ASSERT_FALSE(map.isNull());
    for (int row = 0; row < map.height(); ++row) {
      const double latitude = (0.5 - (row + 0.5) / map.height()) * M_PI;
      if (1 / std::cos(latitude) < 16) continue;
      EXPECT_LE(meanStepAlong(map, row), 4.0) << "row " << row;
    }
  }
}

TEST_P(WorldFileTest, TheVertexDataIsEmbeddedWhole) {
  ASSERT_EQ(world["buffers"].size(), 1u);
  const Json& buffer = world["buffers"][0];
  const std::string uri = buffer["uri"];
  const std::string prefix = "data:application/octet-stream;base64,";
  ASSERT_EQ(uri.rfind(prefix, 0), 0u);
  const QByteArray bytes = QByteArray::fromBase64(
      QByteArray::fromStdString(uri.substr(prefix.size())));
  EXPECT_EQ(size_t(bytes.size()), buffer["byteLength"].get<size_t>());
}

// Land on the Tellus map is where blue does not lead: the sea is deep blue.
bool isLand(QRgb pixel) {
  return qBlue(pixel) < std::max(qRed(pixel), qGreen(pixel));
}

// The program stands Tellus and Mars up by turning each about its y axis by
// 90 degrees less its tilt, which brings its pole (-x) to lean towards -x;
// each cloud shell's pole (+z) must lean with it, so that the shell's spin
// about its own pole turns the clouds with the ground.
TEST_P(WorldFileTest, EachCloudShellLeansAsItsPlanetStandsUp) {
  const struct {
    const char* shell;
    double tiltDegrees;
  } kShells[] = {{"TellusCloud", 23}, {"MarsCloud", 24}, {"VenusCloud", 0}};
  for (const auto& c : kShells) {
    SCOPED_TRACE(c.shell);
    const Json rotation =
        node(c.shell).value("rotation", Json::array({0.0, 0.0, 0.0, 1.0}));
    ASSERT_EQ(rotation.size(), 4u);
    const double x = rotation[0], y = rotation[1], z = rotation[2],
                 w = rotation[3];
    // The shell's +z axis in the world: the rotation matrix's third column.
    const std::array<double, 3> pole{2 * (x * z + w * y), 2 * (y * z - w * x),
                                     1 - 2 * (x * x + y * y)};
    const double turn = (90 - c.tiltDegrees) * M_PI / 180;
    const std::array<double, 3> planetPole{-std::cos(turn), 0, std::sin(turn)};
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(pole[axis], planetPole[axis], 1e-6) << axis;
    }
  }
}

// Clouds form over sea and land alike: the cloud cover between 50 degrees
// north and south hardly depends on whether land lies below. (A layer
// taken as the difference of two unlike Earth maps showed the continents:
// 0.27 over land against 0.19 over sea.)
TEST_P(WorldFileTest, TheCloudCoverDoesNotFollowTheContinents) {
  const auto bitmap = [&](const char* name) {
    return QImage(QString::fromStdString(
        (kRuntimeFolder / "Bitmaps" / worldtest::mapOf(world, node(name)))
            .string()));
  };
  const QImage clouds = bitmap("TellusCloud");
  ASSERT_FALSE(clouds.isNull());
  const QImage ground = bitmap("tellus").scaled(
      clouds.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  double sums[2] = {0, 0}, counts[2] = {0, 0};
  for (int row = clouds.height() * 2 / 9; row < clouds.height() * 7 / 9;
       ++row) {
    for (int column = 0; column < clouds.width(); ++column) {
      const int land = isLand(ground.pixel(column, row)) ? 1 : 0;
      sums[land] += qAlpha(clouds.pixel(column, row)) / 255.0;
      counts[land] += 1;
    }
  }
  ASSERT_GT(counts[0], 0);
  ASSERT_GT(counts[1], 0);
  EXPECT_NEAR(sums[1] / counts[1], sums[0] / counts[0], 0.05)
      << "over land, over sea";
}

INSTANTIATE_TEST_SUITE_P(BothWorlds, WorldFileTest,
                         ::testing::ValuesIn(worldtest::kWorlds));

// The detailed world is the finer one: more vertices to each sphere and
// larger maps where a larger source exists.
TEST(DetailedAndSmallWorld, TheDetailedWorldHasFinerSpheresAndLargerMaps) {
  const Json detailed = worldtest::readWorld(kRuntimeFolder / "Heliovex.wld");
  const Json small = worldtest::readWorld(kRuntimeFolder / "Heliovexsmall.wld");
  auto width = [](const std::string& map) {
    return QImageReader(QString::fromStdString(
                            (kRuntimeFolder / "Bitmaps" / map).string()))
        .size()
        .width();
  };
  for (const char* name : {"tellus", "moon", "Stars", "mars"}) {
    SCOPED_TRACE(name);
    const Json& fine = *nodeNamed(detailed, name);
    const Json& coarse = *nodeNamed(small, name);
    // The sky's faces are flat squares in both, mapped exactly by their
    // corners.
    if (std::string(name) != "Stars") {
      EXPECT_GT(worldtest::vertexCount(detailed, fine),
                2 * worldtest::vertexCount(small, coarse));
    }
    EXPECT_GT(width(worldtest::mapOf(detailed, fine)),
              width(worldtest::mapOf(small, coarse)));
  }
}

}  // namespace
