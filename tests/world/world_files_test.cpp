// The two worlds the build wrote into the runtime folder: every name the
// program looks up, the special nodes the engine draws apart, the maps in
// Bitmaps/ and the difference between the detailed and the small world.
#include <gtest/gtest.h>

#include <QImageReader>
#include <array>
#include <cmath>

#include "tests/world/world_test_support.h"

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

TEST_P(WorldFileTest, EveryMapIsAFileOfTheBitmapFolderWithinTheWorldsSize) {
  const bool detailed = std::string(GetParam()) == "Heliovex.wld";
  const QSize limit = detailed ? QSize(2048, 1024) : QSize(512, 256);
  ASSERT_FALSE(world["images"].empty());
  for (const Json& image : world["images"]) {
    const std::string uri = image["uri"];
    SCOPED_TRACE(uri);
    EXPECT_EQ(uri.find('/'), std::string::npos) << "a bare file name";
    QImageReader reader(
        QString::fromStdString((kRuntimeFolder / "Bitmaps" / uri).string()));
    const QSize size = reader.size();
    ASSERT_TRUE(size.isValid()) << reader.errorString().toStdString();
    EXPECT_LE(size.width(), limit.width());
    EXPECT_LE(size.height(), limit.height());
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
  for (const char* name : {"tellus", "moon", "Stars", "TellusCloud"}) {
    SCOPED_TRACE(name);
    const Json& fine = *nodeNamed(detailed, name);
    const Json& coarse = *nodeNamed(small, name);
    EXPECT_GT(worldtest::vertexCount(detailed, fine),
              2 * worldtest::vertexCount(small, coarse));
    EXPECT_GT(width(worldtest::mapOf(detailed, fine)),
              width(worldtest::mapOf(small, coarse)));
  }
}

}  // namespace
