// SPDX-License-Identifier: GPL-2.0-or-later
// The worlds in our engine: both load and hold every name the program looks
// up, in any letter case; a world made without the map packages loads too;
// and a body's pole and spin come out where the program's tilt and spin
// calls expect them, seen in rendered pixels.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <numbers>
#include <optional>

#include "engine/gl/gl_backend.h"
#include "engine/gl/headless_surface.h"
#include "tests/world/world_test_support.h"

namespace {

namespace fs = worldtest::fs;
using engine::gl::GlBackend;
using engine::gl::HeadlessSurface;
using worldtest::kRuntimeFolder;
using worldtest::TempFolder;

constexpr engine::WindowHandle kWindow = 77;
constexpr int kSide = 200;

constexpr const char* kObjectNames[] = {
    "mercury",    "venus",     "tellus",   "mars",  "moon",    "jupiter",
    "saturn",     "uranus",    "neptune",  "pluto", "bigsun",  "iomoon",
    "europa",     "ganymedes", "callisto", "rhea",  "titan",   "japetus",
    "triton",     "charon",    "Mercury",  "Venus", "Mars",    "Jupiter",
    "Saturn",     "Moon",      "Uranus",   "Pluto", "Satring", "TellusCloud",
    "VenusCloud", "MarsCloud", "MERCURY",  "tellUS"};
constexpr const char* kLightNames[] = {"NewLight1", "NewLight2", "NewLight3",
                                       "NewLight4", "NewLight5", "newlight1"};

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(surface.valid()) << surface.error();
    engine::gl::attach(kWindow, surface);
    // The engine writes error.log into the working directory.
    previous = fs::current_path();
    fs::current_path(scratch.path());
  }
  void TearDown() override {
    fs::current_path(previous);
    engine::gl::detach(kWindow);
  }

  void load(const fs::path& world) {
    ASSERT_EQ(engine.loadWorld(world.c_str(), "",
                               (world.parent_path() / "Bitmaps").c_str(), 0),
              0)
        << worldtest::readBytes(scratch.path() / "error.log");
  }

  void expectEveryName() {
    for (const char* name : kObjectNames) {
      EXPECT_NE(engine.objectGetObjectUsingName(name), 0) << name;
    }
    for (const char* name : kLightNames) {
      EXPECT_NE(engine.lightGetUsingName(name), 0) << name;
    }
    EXPECT_NE(engine.cameraGetUsingName("camera"), 0);
    EXPECT_NE(engine.cameraGetUsingName("Camera"), 0);
  }

  TempFolder scratch;
  fs::path previous;
  HeadlessSurface surface{kSide, kSide};
  double now = 0;
  GlBackend engine{[this] { return now; }};
};

class WorldInEngineTest : public EngineTest,
                          public ::testing::WithParamInterface<const char*> {};

TEST_P(WorldInEngineTest, LoadsWithEveryNameTheProgramLooksUp) {
  load(kRuntimeFolder / GetParam());
  expectEveryName();
}

INSTANTIATE_TEST_SUITE_P(BothWorlds, WorldInEngineTest,
                         ::testing::ValuesIn(worldtest::kWorlds));

TEST_F(EngineTest, WorldsMadeWithoutTheMapPackagesLoadToo) {
  const TempFolder noPackages, out;
  const auto run =
      worldtest::runGenerator({"worlds", "--maps", noPackages.path().string(),
                               "--out", out.path().string()});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  for (const char* world : worldtest::kWorlds) {
    SCOPED_TRACE(world);
    load(out.path() / world);
    expectEveryName();
  }
}

// --- the pole and the spin, in pixels ---

// The detailed world copied with the map of one object replaced by a
// marker, drawn alone and evenly lit in front of a camera that looks along
// +y from far off (so +x is to the right and +z up on the screen).
class MarkedBodyTest : public EngineTest {
 protected:
  void showMarked(const char* object, const QImage& marker) {
    copy.emplace();
    const auto world = worldtest::readWorld(kRuntimeFolder / "Heliovex.wld");
    fs::copy(kRuntimeFolder / "Heliovex.wld", copy->path() / "Heliovex.wld");
    fs::copy(kRuntimeFolder / "Bitmaps", copy->path() / "Bitmaps");
    const std::string map =
        worldtest::mapOf(world, *worldtest::nodeNamed(world, object));
    ASSERT_TRUE(marker.save(
        QString::fromStdString((copy->path() / "Bitmaps" / map).string())));
    load(copy->path() / "Heliovex.wld");
    for (const auto& node : world["nodes"]) {
      const int32_t handle = engine.objectGetObjectUsingName(
          node["name"].get<std::string>().c_str());
      if (handle != 0) engine.objectDisable(handle);
    }
    handle = engine.objectGetObjectUsingName(object);
    engine.objectEnable(handle);
    engine.objectRemoveLight(handle);
    engine.objectSetLocation(handle, 0, 0, 1000000);
    camera = engine.cameraGetUsingName("camera");
    const double radius =
        worldtest::meshRadius(world, *worldtest::nodeNamed(world, object));
    engine.cameraSetLocation(camera, 0, -8 * radius, 1000000);
    engine.cameraPointAt(camera, 0, 0, 1000000);
    engine.cameraSetZoom(camera, 20);
  }

  QImage frame() {
    EXPECT_NE(engine.render(kWindow, camera), 0);
    std::vector<uint8_t> rgba = surface.readPixels();
    return QImage(rgba.data(), kSide, kSide, kSide * 4, QImage::Format_RGBA8888)
        .copy();
  }

  std::optional<TempFolder> copy;
  int32_t handle = 0;
  int32_t camera = 0;
};

enum class Hue { kRed, kBlue, kGreen };

bool is(QRgb pixel, Hue hue) {
  const int r = qRed(pixel), g = qGreen(pixel), b = qBlue(pixel);
  switch (hue) {
    case Hue::kRed:
      return r > 120 && g < 80 && b < 80;
    case Hue::kBlue:
      return b > 120 && r < 80 && g < 80;
    case Hue::kGreen:
      return g > 120 && r < 80 && b < 80;
  }
  return false;
}

// Where the pixels of `hue` gather, in pixels from the picture's middle,
// x to the right and y up.
QPointF centreOf(const QImage& picture, Hue hue) {
  double x = 0, y = 0;
  int count = 0;
  for (int row = 0; row < picture.height(); ++row) {
    for (int column = 0; column < picture.width(); ++column) {
      if (!is(picture.pixel(column, row), hue)) continue;
      x += column;
      y += row;
      ++count;
    }
  }
  if (count < 50) return {NAN, NAN};
  return {x / count - picture.width() / 2.0,
          picture.height() / 2.0 - y / count};
}

// A map whose northern half is red and southern half blue.
QImage hemispheres(QImage::Format format) {
  QImage map(256, 128, format);
  for (int row = 0; row < map.height(); ++row) {
    for (int column = 0; column < map.width(); ++column) {
      map.setPixel(column, row, row < 64 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
    }
  }
  return map;
}

// The program stands a body up with a turn of 90 - tilt degrees about y; the
// pole then leans by the tilt away from +z towards -x (to the left). Cloud
// shells are never turned: the world leans each as its planet will lean.
TEST_F(MarkedBodyTest, APolePointsWhereTheProgramsTiltTurnExpectsIt) {
  const struct {
    const char* object;
    std::optional<double> tilt;  // nullopt: not turned
    double leftOfUp;             // degrees
  } kCases[] = {{"tellus", 0.0, 0},
                {"tellus", 23.0, 23},
                {"uranus", 98.0, 98},
                {"TellusCloud", std::nullopt, 23}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.object) + " tilted by " +
                 std::to_string(c.tilt.value_or(-1)));
    const bool shell = !c.tilt;
    showMarked(c.object, hemispheres(shell ? QImage::Format_ARGB32
                                           : QImage::Format_RGB32));
    if (c.tilt) engine.objectRotateY(handle, 90 - *c.tilt, 1);
    const QImage picture = frame();
    const QPointF north = centreOf(picture, Hue::kRed);
    const QPointF south = centreOf(picture, Hue::kBlue);
    ASSERT_FALSE(std::isnan(north.x()) || std::isnan(south.x()));
    const QPointF axis = north - south;
    const double leftOfUp =
        std::atan2(-axis.x(), axis.y()) * 180 / std::numbers::pi;
    EXPECT_NEAR(leftOfUp, c.leftOfUp, 4);
  }
}

// The program spins a body with a negative rate about its x axis; seen from
// the side, the face towards the camera must then move to the right, as the
// planets turn (counter-clockwise seen from the north).
TEST_F(MarkedBodyTest, TheProgramsSpinTurnsABodyEastwards) {
  // A green meridian a quarter turn west of longitude 0, which the upright
  // body turns towards the camera.
  QImage map(256, 128, QImage::Format_RGB32);
  map.fill(qRgb(128, 128, 128));
  for (int row = 0; row < map.height(); ++row) {
    for (int column = 60; column < 68; ++column) {
      map.setPixel(column, row, qRgb(0, 255, 0));
    }
  }
  showMarked("tellus", map);
  engine.objectRotateY(handle, 90, 1);
  const double before = centreOf(frame(), Hue::kGreen).x();
  engine.objectSetPhysicsRotation(handle, 1, -2, 0, 0);
  for (int step = 0; step < 5; ++step) {
    now += 0.2;
    frame();
  }
  const double after = centreOf(frame(), Hue::kGreen).x();
  ASSERT_FALSE(std::isnan(before) || std::isnan(after));
  EXPECT_NEAR(before, 0, 6) << "the meridian starts facing the camera";
  EXPECT_GT(after, before + 10);
}

// The program stands Tellus up and spins it about its pole (-x), and spins
// its cloud shell about the shell's own z with a slight wobble: a meridian
// marked on each, starting face on, must travel alike, so that the clouds
// turn with the ground below them.
TEST_F(MarkedBodyTest, TheCloudShellTurnsWithTellus) {
  QImage map(256, 128, QImage::Format_ARGB32);
  map.fill(qRgba(128, 128, 128, 255));
  for (int row = 0; row < map.height(); ++row) {
    for (int column = 60; column < 68; ++column) {
      map.setPixel(column, row, qRgba(0, 255, 0, 255));
    }
  }
  const struct {
    const char* object;
    double turn;     // degrees about y, as the reset turns it
    double x, y, z;  // the spin rates the program sets
  } kCases[] = {{"tellus", 67, -2, 0, 0}, {"TellusCloud", 0, -0.1, 0.1, 2}};
  QPointF moved[2];
  for (int i = 0; i < 2; ++i) {
    const auto& c = kCases[i];
    SCOPED_TRACE(c.object);
    showMarked(c.object, map);
    if (c.turn != 0) engine.objectRotateY(handle, c.turn, 1);
    now = 0;
    const QPointF before = centreOf(frame(), Hue::kGreen);
    engine.objectSetPhysicsRotation(handle, 1, c.x, c.y, c.z);
    for (int step = 0; step < 5; ++step) {
      now += 0.2;
      frame();
    }
    moved[i] = centreOf(frame(), Hue::kGreen) - before;
    ASSERT_FALSE(std::isnan(moved[i].x()) || std::isnan(moved[i].y()));
  }
  EXPECT_GT(moved[0].x(), 10) << "Tellus turns eastwards";
  EXPECT_GT(moved[0].y(), 4) << "about its leaning pole";
  EXPECT_NEAR(moved[1].x(), moved[0].x(), 4);
  EXPECT_NEAR(moved[1].y(), moved[0].y(), 4);
}

}  // namespace
