// SPDX-License-Identifier: GPL-2.0-or-later
// Pictures: the engine draws small worlds into a headless OpenGL context (the
// software rasteriser here) and the tests read the pixels back.
#include <functional>
#include <map>
#include <numbers>

#include "engine/gl/frame_scaler.h"
#include "tests/gl/render_fixture.h"

namespace {

using namespace render;

// A white ball at the origin lit from +x, seen from -y: +x is to the right.
TestWorld litBall() {
  TestWorld world;
  world.body({.name = "ball", .radius = 1})
      .body({.name = "other", .location = {0, 50, 0}, .radius = 1})
      .light("sun", {100, 0, 0})
      .camera("camera", {0, -4, 0});
  return world;
}

constexpr int kDaySide = kCentreX + 28;
constexpr int kNightSide = kCentreX - 28;

TEST_F(RenderTest, ALitBodyShowsItsDaySideTowardsTheLightAndANightSide) {
  show(litBall(), {0, -4, 0});
  const Frame lit = frame();
  EXPECT_GT(lit.brightness(kDaySide, kCentreY), 150);
  EXPECT_LT(lit.brightness(kNightSide, kCentreY), 30);
  // Dark, but not gone: the night side stands out from empty space.
  EXPECT_GT(lit.brightness(kNightSide, kCentreY), lit.brightness(2, 2));
}

// The light rule: every enabled light, unless one is aimed at the object;
// none once its lights are removed, until a light is aimed at it or at no
// object in particular, or switched on again; none with no enabled light.
TEST_F(RenderTest, EachBodyIsLitByTheLightsTheRuleGivesIt) {
  show(litBall(), {0, -4, 0});
  const int32_t sun = engine.lightGetUsingName("sun");
  const int32_t ball = object("ball");
  const struct {
    const char* title;
    std::function<void()> change;
    bool lit;
  } kSteps[] = {
      {"at the start, lit by the enabled light", [] {}, true},
      {"the light aimed at another body",
       [&] { engine.lightSetEntityToLight(sun, object("other")); }, true},
      {"its lights removed", [&] { engine.objectRemoveLight(ball); }, false},
      {"the light aimed at it again",
       [&] { engine.lightSetEntityToLight(sun, ball); }, true},
      {"removed again", [&] { engine.objectRemoveLight(ball); }, false},
      {"the light aimed at no object",
       [&] { engine.lightSetEntityToLight(sun, 0); }, true},
      {"removed, the light switched off",
       [&] {
         engine.objectRemoveLight(ball);
         engine.lightDisable(sun, 1);
       },
       false},
      {"the light switched on again", [&] { engine.lightDisable(sun, 0); },
       true},
      {"no enabled light", [&] { engine.lightDisable(sun, 1); }, false},
  };
  for (const auto& step : kSteps) {
    SCOPED_TRACE(step.title);
    step.change();
    const Frame seen = frame();
    if (step.lit) {
      EXPECT_GT(seen.brightness(kDaySide, kCentreY), 150);
      EXPECT_LT(seen.brightness(kNightSide, kCentreY), 30);
    } else {
      EXPECT_GT(seen.brightness(kNightSide, kCentreY), 240);
      EXPECT_NEAR(seen.brightness(kNightSide, kCentreY),
                  seen.brightness(kDaySide, kCentreY), 3);
    }
  }
}

TEST_F(RenderTest, OfTwoLightsAimedAtOneBodyOnlyThoseLightIt) {
  TestWorld world = litBall();
  world.light("left", {-100, 0, 0});
  show(world, {0, -4, 0});
  const int32_t left = engine.lightGetUsingName("left");
  // Both shine on it: lit on both sides.
  Frame seen = frame();
  EXPECT_GT(seen.brightness(kNightSide, kCentreY), 150);
  EXPECT_GT(seen.brightness(kDaySide, kCentreY), 150);
  engine.lightSetEntityToLight(left, object("ball"));
  seen = frame();
  EXPECT_GT(seen.brightness(kNightSide, kCentreY), 150);
  EXPECT_LT(seen.brightness(kDaySide, kCentreY), 30);
}

TEST_F(RenderTest, ADisabledObjectIsNotDrawn) {
  show(litBall(), {0, -4, 0});
  engine.objectDisable(object("ball"));
  EXPECT_THAT(frame().at(kDaySide, kCentreY),
              ColourNear(std::array{0, 0, 0}, 0));
  engine.objectEnable(object("ball"));
  EXPECT_GT(frame().brightness(kDaySide, kCentreY), 150);
}

TEST_F(RenderTest, CloudsAndRingsBlendWithWhatLiesBehindThem) {
  TestWorld world;
  world.body({.name = "planet", .radius = 1, .color = {1, 0, 0}, .unlit = true})
      .body({.name = "cloud",
             .radius = 1.05,
             .color = {1, 1, 1, 0.5},
             .blend = true,
             .unlit = true})
      .body({.name = "ring",
             .radius = 1,
             .color = {0, 0, 1, 0.5},
             .blend = true,
             .unlit = true,
             .ring = true})
      .camera("camera", {0, 0, 8});
  show(world, {0, 0, 8});
  const Frame seen = frame();
  // Blended in linear light: half of white over red.
  EXPECT_THAT(seen.at(kCentreX, kCentreY),
              ColourNear(std::array{255, encoded(0.5), encoded(0.5)}, 3));
  // The ring's middle, 1.6 from the centre, over empty space.
  const int ringX =
      kCentreX + int(std::lround(1.6 / 8 / std::tan(0.5236) * (kWidth / 2)));
  EXPECT_THAT(seen.at(ringX, kCentreY),
              ColourNear(std::array{0, 0, encoded(0.5)}, 4));
  // The frame itself stays opaque: a window could show through it.
  EXPECT_EQ(seen.alpha(kCentreX, kCentreY), 255);
  EXPECT_EQ(seen.alpha(ringX, kCentreY), 255);
}

// A greyscale map is kept in one channel, and a white layer of alpha as its
// alpha alone: they draw as the same maps kept in colour do, mipmaps and
// all (the bodies are seen smaller than their maps).
TEST_F(RenderTest, MapsKeptInOneChannelDrawAsTheirColourCopies) {
  std::vector<uint8_t> grey, greyInColour, alpha, nearWhite;
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 64; ++x) {
      const auto level = uint8_t((x * 37 + y * 11) % 256);
      grey.push_back(level);
      greyInColour.insert(greyInColour.end(), {level, level, level, 255});
      alpha.insert(alpha.end(), {255, 255, 255, level});
      // Not white, so kept in colour; one step short of it.
      nearWhite.insert(nearWhite.end(), {254, 254, 254, level});
    }
  }
  test::writePngPixels(folder.bitmaps() / "grey.png", 64, 32, grey, 1);
  test::writePngPixels(folder.bitmaps() / "grey-rgba.png", 64, 32,
                       greyInColour);
  test::writePngPixels(folder.bitmaps() / "layer.png", 64, 32, alpha);
  test::writePngPixels(folder.bitmaps() / "layer-rgba.png", 64, 32, nearWhite);
  const auto seenWith = [&](const char* map, const char* layer) {
    TestWorld world;
    world.body({.name = "ball", .unlit = true, .texture = map})
        .body({.name = "planet",
               .location = {2.5, 0, 0},
               .color = {1, 0, 0},
               .unlit = true})
        .body({.name = "cloud",
               .location = {2.5, 0, 0},
               .radius = 1.05,
               .blend = true,
               .unlit = true,
               .texture = layer})
        .camera("camera", {1.25, -12, 0});
    show(world, {1.25, -12, 0}, {1.25, 0, 0});
    return frame();
  };
  const Frame inOneChannel = seenWith("grey.png", "layer.png");
  const Frame inColour = seenWith("grey-rgba.png", "layer-rgba.png");
  int differing = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const auto a = inOneChannel.at(x, y), b = inColour.at(x, y);
      for (int c = 0; c < 3; ++c) differing += std::abs(a[c] - b[c]) > 2;
    }
  }
  EXPECT_EQ(differing, 0);
  // Both are drawn, each disc about 26 pixels across: the ball's map and
  // the layer over red.
  EXPECT_GT(inOneChannel.drawnWidth(kCentreY), 40);
}

// A map of three bands: red, green, blue. Filtered well, a pixel away from
// the poles mixes at most two of them (blue and red meet at the seam); only
// the coarsest mipmaps hold all three. Seen from all round, no pixel within
// 30 degrees of the ball's equator may.
TEST_F(RenderTest, TheMapsSeamIsFilteredAsFinelyAsTheRest) {
  std::vector<uint8_t> bands;
  for (int y = 0; y < 128; ++y) {
    for (int x = 0; x < 256; ++x) {
      const int band = x * 3 / 256;
      bands.insert(bands.end(),
                   {uint8_t(band == 0 ? 255 : 0), uint8_t(band == 1 ? 255 : 0),
                    uint8_t(band == 2 ? 255 : 0), 255});
    }
  }
  test::writePngPixels(folder.bitmaps() / "bands.png", 256, 128, bands);
  TestWorld world;
  world
      .body(
          {.name = "ball", .radius = 1, .unlit = true, .texture = "bands.png"})
      .camera("camera", {0, -3, 0});
  for (int step = 0; step < 12; ++step) {
    const double angle = (30.0 * step + 7) * 3.14159265358979 / 180;
    const std::array<double, 3> from{3 * std::sin(angle), -3 * std::cos(angle),
                                     0};
    show(world, from);
    const Frame seen = frame();
    int mixedAll = 0;
    // The disc is about 49 pixels in radius.
    for (int y = kCentreY - 24; y <= kCentreY + 24; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const auto [r, g, b] = seen.at(x, y);
        mixedAll += std::min({r, g, b}) > 40;
      }
    }
    SCOPED_TRACE(step);
    EXPECT_EQ(mixedAll, 0);
  }
}

// The place of the map a globe shows, wherever it is seen from: the point
// facing the eye (the frame's centre) at each longitude and latitude,
// near a pole as well.
TEST_F(RenderTest, AGlobeShowsThePlaceOfItsMapThatFacesTheEye) {
  // Red grows with u by one level a texel, green with v by two.
  std::vector<uint8_t> ramps;
  for (int y = 0; y < 128; ++y) {
    for (int x = 0; x < 256; ++x) {
      ramps.insert(ramps.end(), {uint8_t(x), uint8_t(2 * y), 0, 255});
    }
  }
  test::writePngPixels(folder.bitmaps() / "ramps.png", 256, 128, ramps);
  TestWorld world;
  world
      .body(
          {.name = "ball", .radius = 1, .unlit = true, .texture = "ramps.png"})
      .camera("camera", {0, -3, 0});
  const struct {
    double longitude, latitude;  // degrees
  } kFacings[] = {{40, 10}, {130, -35}, {175, 0}, {220, 60},
                  {265, 3}, {310, -72}, {95, 78}, {340, -80}};
  for (const auto& facing : kFacings) {
    SCOPED_TRACE(facing.longitude);
    const double along = facing.longitude * std::numbers::pi / 180;
    const double up = facing.latitude * std::numbers::pi / 180;
    show(world, {3 * std::cos(up) * std::cos(along),
                 3 * std::cos(up) * std::sin(along), 3 * std::sin(up)});
    const auto [r, g, b] = frame().at(kCentreX, kCentreY);
    // The texel centres: red x at u = (x + 0.5) / 256, green 2y at
    // v = (y + 0.5) / 128.
    EXPECT_NEAR(r, 256 * facing.longitude / 360 - 0.5, 2.5);
    EXPECT_NEAR(g, 256 * (0.5 - facing.latitude / 180) - 1, 2.5);
  }
}

TEST_F(RenderTest, ZoomNarrowsAndWidensWhatIsSeen) {
  show(litBall(), {0, -6, 0});
  engine.objectRemoveLight(object("ball"));
  const int wide = frame().drawnWidth(kCentreY);
  EXPECT_EQ(engine.cameraSetZoom(camera, 30), 30);
  const int narrow = frame().drawnWidth(kCentreY);
  EXPECT_GT(wide, 20);
  // tan(30) / tan(15): the ball looks twice as wide.
  EXPECT_NEAR(double(narrow) / wide, 2.15, 0.15);
}

TEST_F(RenderTest, BankRollsThePicture) {
  TestWorld world;
  world
      .body({.name = "red",
             .location = {-1.5, 0, 0},
             .color = {1, 0, 0},
             .unlit = true})
      .body({.name = "green",
             .location = {1.5, 0, 0},
             .color = {0, 1, 0},
             .unlit = true})
      .camera("camera", {0, -8, 0});
  show(world, {0, -8, 0});
  const int offset = 30;
  const Frame level = frame();
  EXPECT_THAT(level.at(kCentreX - offset, kCentreY),
              ColourNear(std::array{255, 0, 0}, 2));
  EXPECT_THAT(level.at(kCentreX + offset, kCentreY),
              ColourNear(std::array{0, 255, 0}, 2));

  EXPECT_EQ(engine.cameraSetBank(camera, 90), 90);
  const Frame rolled = frame();
  EXPECT_THAT(rolled.at(kCentreX - offset, kCentreY),
              ColourNear(std::array{0, 0, 0}, 2));
  const auto above = rolled.at(kCentreX, kCentreY - offset);
  const auto below = rolled.at(kCentreX, kCentreY + offset);
  EXPECT_EQ(above[0] + above[1], 255);
  EXPECT_EQ(below[0] + below[1], 255);
  EXPECT_NE(above, below);

  // Let fly on its track again, the camera is level.
  engine.cameraSetChaseType(camera, 135);
  EXPECT_EQ(frame().rgba, level.rgba);
  EXPECT_EQ(engine.cameraSetBank(camera, 0), 0);
}

TEST_F(RenderTest, LastingSpinsTurnBodiesAsTimePasses) {
  // Half red (texture u below 0.5, the +y side), half blue (the -y side
  // that faces the camera).
  std::vector<uint8_t> halves;
  for (int x = 0; x < 8; ++x) {
    halves.insert(halves.end(),
                  {uint8_t(x < 4 ? 255 : 0), 0, uint8_t(x < 4 ? 0 : 255), 255});
  }
  test::writePngPixels(folder.bitmaps() / "halves.png", 8, 1, halves);
  TestWorld world;
  world.body({.name = "ball", .unlit = true, .texture = "halves.png"})
      .camera("camera", {0, -4, 0});
  show(world, {0, -4, 0});
  EXPECT_THAT(frame().at(kCentreX, kCentreY),
              ColourNear(std::array{0, 0, 255}, 8));
  // 9 units about z: 90 degrees a second, half a turn in two seconds.
  engine.objectSetPhysicsRotation(object("ball"), 1, 0, 0, 9);
  for (int i = 0; i < 8; ++i) {
    now += 0.25;
    engine.render(kWindow, camera);
  }
  EXPECT_THAT(Frame{surface.readPixels()}.at(kCentreX, kCentreY),
              ColourNear(std::array{255, 0, 0}, 8));
}

TEST_F(RenderTest, TheStarBackgroundSurroundsTheCameraWhereverItIs) {
  TestWorld world;
  world
      .body({.name = "Stars",
             .radius = 100,
             .color = {0.2f, 0.2f, 0.6f},
             .unlit = true,
             .background = true})
      .body({.name = "ball", .location = {5000, 0, 0}, .unlit = true})
      .camera("camera", {5000, -4, 0});
  show(world, {5000, -4, 0}, {5000, 0, 0});
  const Frame seen = frame();
  const std::array sky{encoded(0.2), encoded(0.2), encoded(0.6)};
  EXPECT_THAT(seen.at(3, 3), ColourNear(sky, 2));
  EXPECT_THAT(seen.at(kWidth - 3, kHeight - 3), ColourNear(sky, 2));
  EXPECT_THAT(seen.at(kCentreX, kCentreY),
              ColourNear(std::array{255, 255, 255}, 2));
}

// A star is a point of light: as the view turns it by fractions of a pixel
// its light stays within the four pixels around it and adds up to the
// same, so it neither flickers nor dims.
TEST_F(RenderTest, AStarShinesAlikeWhereverItFallsBetweenPixels) {
  TestWorld world;
  world
      .body({.name = "Stars",
             .radius = 100,
             .color = {0.6f, 0.6f, 0.6f},
             .unlit = true,
             .background = true,
             .point = true})
      .camera("camera", {0, 0, 0});
  show(world, {0, 0, 0}, {0, 1, 0});
  // A pixel at the centre spans 2 tan(30 degrees) / kHeight.
  const double pixel = 2 * std::tan(M_PI / 6) / kHeight;
  std::vector<double> totals;
  for (const double step : {0.0, 0.2, 0.45, 0.5, 0.7, 1.3}) {
    SCOPED_TRACE(step);
    engine.cameraPointAt(camera, step * pixel, 1, 0.6 * step * pixel);
    const Frame seen = frame();
    double total = 0;
    int lit = 0, left = kWidth, right = 0, top = kHeight, bottom = 0;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const double light = decoded(seen.at(x, y)[1]);
        if (light <= 0) continue;
        total += light;
        ++lit;
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
    }
    EXPECT_LE(lit, 4);
    EXPECT_LE(right - left, 1);
    EXPECT_LE(bottom - top, 1);
    totals.push_back(total);
  }
  for (const double total : totals) EXPECT_NEAR(total, 0.6, 0.6 * 0.05);
}

// The stars come from a picture kept while the camera holds still; once it
// turns they stand where a first frame from there draws them.
TEST_F(RenderTest, AfterATurnTheStarsStandWhereAFirstFrameDrawsThem) {
  std::vector<uint8_t> stripes;
  for (int x = 0; x < 16; ++x) {
    const uint8_t on = x % 2 ? 255 : 40;
    stripes.insert(stripes.end(), {on, 80, uint8_t(255 - on), 255});
  }
  test::writePngPixels(folder.bitmaps() / "stripes.png", 16, 1, stripes);
  TestWorld world;
  world
      .body({.name = "Stars",
             .radius = 100,
             .unlit = true,
             .background = true,
             .texture = "stripes.png"})
      .camera("camera", {0, 0, 0});
  show(world, {0, 0, 0}, {0, 1, 0});
  const Frame before = frame();
  EXPECT_EQ(frame().rgba, before.rgba);  // held still: the same stars

  const auto turnTo = [&](GlBackend& backend, int32_t seeing) {
    backend.cameraPointAt(seeing, 1, 1, 0.2);
  };
  turnTo(engine, camera);
  const Frame turned = frame();
  EXPECT_NE(turned.rgba, before.rgba);

  HeadlessSurface firstSurface(kWidth, kHeight);
  engine::gl::attach(kWindow + 1, firstSurface);
  GlBackend first{[this] { return now; }};
  ASSERT_EQ(first.loadWorld("world.wld", "", "Bitmaps", 0), 0);
  const int32_t firstCamera = first.cameraGetUsingName("camera");
  first.cameraSetZoom(firstCamera, 60);
  turnTo(first, firstCamera);
  ASSERT_EQ(first.render(kWindow + 1, firstCamera), 1);
  EXPECT_EQ(firstSurface.readPixels(), turned.rgba);
  engine::gl::detach(kWindow + 1);
}

// While the camera turns the stars are drawn afresh, their glow left out
// where the ball hides it whole; once it holds still they come from their
// picture: the frames look the same.
TEST_F(RenderTest, StarsDrawnBehindTheBodiesMatchTheirPicture) {
  std::vector<uint8_t> stripes;
  for (int x = 0; x < 16; ++x) {
    const uint8_t on = x % 2 ? 255 : 40;
    stripes.insert(stripes.end(), {on, 80, uint8_t(255 - on), 255});
  }
  test::writePngPixels(folder.bitmaps() / "stripes.png", 16, 1, stripes);
  TestWorld world;
  world
      .body({.name = "Stars",
             .radius = 100,
             .unlit = true,
             .background = true,
             .texture = "stripes.png"})
      .body({.name = "ball", .location = {0, 5, 0}, .unlit = true})
      .camera("camera", {0, 0, 0});
  show(world, {0, 0, 0}, {0, 5, 0});
  Frame turning;
  for (int step = 1; step <= 3; ++step) {
    engine.cameraPointAt(camera, 0.05 * step, 5, 0);
    turning = frame();
  }
  EXPECT_THAT(turning.at(kCentreX, kCentreY),
              ColourNear(std::array{255, 255, 255}, 2));
  EXPECT_EQ(frame().rgba, turning.rgba);  // the picture is made
  EXPECT_EQ(frame().rgba, turning.rgba);  // and copied
}

TEST_F(RenderTest, AGlowFacesTheCameraAndAddsToWhatLiesBehindIt) {
  TestWorld world;
  // A flat ring, seen edge on unless it is turned to face the camera.
  world
      .body({.name = "SunGlow",
             .radius = 1,
             .color = {0, 0, 1, 0.5},
             .blend = true,
             .unlit = true,
             .ring = true,
             .billboard = true})
      .body({.name = "behind",
             .location = {0, 10, 0},
             .radius = 5,
             .color = {1, 0, 0},
             .unlit = true})
      .camera("camera", {0, -8, 0});
  show(world, {0, -8, 0});
  const int glowX =
      kCentreX + int(std::lround(1.6 / 8 / std::tan(0.5236) * (kWidth / 2)));
  for (int bank : {0, 90}) {
    SCOPED_TRACE(bank);
    engine.cameraSetBank(camera, bank);
    EXPECT_THAT(frame().at(glowX, kCentreY),
                ColourNear(std::array{255, 0, encoded(0.5)}, 4));
  }
}

// A small moon close to the camera and a planet a million units off, seen
// through a narrow zoom, with a cloud shell a fiftieth of its radius above
// it: the shell must never lose to the surface for depth.
TEST_F(RenderTest, DepthHoldsFromASmallMoonCloseByToAPlanetFarOff) {
  const double x = 6e6, z = 1e6;
  TestWorld world;
  world
      .body({.name = "planet",
             .location = {x, 0, z},
             .radius = 1112,
             .color = {1, 0, 0},
             .unlit = true})
      .body({.name = "cloud",
             .location = {x, 0, z},
             .radius = 1135,
             .color = {1, 1, 1, 0.5},
             .blend = true,
             .unlit = true})
      .body({.name = "moon",
             .location = {x - 30, -1e6 + 60, z},
             .radius = 15,
             .color = {0, 1, 0},
             .unlit = true})
      .camera("camera", {0, 0, 0});
  show(world, {x, -1e6, z}, {x, 0, z});
  engine.cameraSetZoom(camera, 0.5);
  const Frame seen = frame();
  int lost = 0;
  for (int y = kCentreY - 8; y <= kCentreY + 8; ++y) {
    for (int x = kCentreX - 8; x <= kCentreX + 8; ++x) {
      const auto [r, g, b] = seen.at(x, y);
      lost += std::abs(r - 255) > 3 || std::abs(g - encoded(0.5)) > 3;
    }
  }
  EXPECT_EQ(lost, 0);
}

// The air shows as a thin halo beyond the limb on both paths, bright where
// the Sun is up, and goes with the shell of air and clouds round the body.
TEST_F(RenderTest, TheAtmosphereHaloShowsOnBothPathsWithItsShell) {
  TestWorld world;
  world.body({.name = "tellus", .radius = 1, .atmosphere = true})
      .body({.name = "TellusCloud",
             .radius = 1.01,
             .color = {1, 1, 1, 0},
             .blend = true})
      .light("sun", {100, 0, 0})
      .camera("camera", {0, -4, 0});
  show(world, {0, -4, 0});
  engine.setAtmosphericEffectIntensity(0.01);
  // Just beyond the limb's 35.8 pixels, on the day and the night side.
  const int dayHalo = kCentreX + 36, nightHalo = kCentreX - 37;
  for (const int card : {0, 1}) {
    SCOPED_TRACE(card);
    ASSERT_EQ(engine.cardUse(card), 0);
    const Frame seen = frame();
    EXPECT_GT(seen.at(dayHalo, kCentreY)[2], 40);
    EXPECT_GT(seen.at(dayHalo, kCentreY)[2], seen.at(dayHalo, kCentreY)[0]);
    EXPECT_LT(seen.brightness(nightHalo, kCentreY), 8);
  }
  engine.objectDisable(object("TellusCloud"));
  EXPECT_LT(frame().brightness(dayHalo, kCentreY), 2);
}

TEST_F(RenderTest, ASmallerFrameIsScaledToFillTheSurface) {
  show(litBall(), {0, -4, 0});
  engine.objectRemoveLight(object("ball"));
  const int full = frame().drawnWidth(kCentreY);
  engine.setResolution(40, 30, 32);
  const Frame coarse = frame();
  EXPECT_NEAR(coarse.drawnWidth(kCentreY), full, 6);
  EXPECT_GT(coarse.brightness(kCentreX, kCentreY), 240);
  EXPECT_LT(coarse.brightness(2, 2), 5);
}

// The colour of a pixel read back as bytes R, G, B, A.
std::array<int, 3> colourOfBytes(uint32_t pixel) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(&pixel);
  return {bytes[0], bytes[1], bytes[2]};
}

// Pixels of bytes R, G, B, A, the bottom row first, hold the frame's opaque
// colours.
void expectWordsShow(const std::vector<uint32_t>& words, const Frame& drawn) {
  for (int y = 0; y < kHeight; y += 7) {
    for (int x = 0; x < kWidth; x += 5) {
      const uint32_t pixel = words[size_t(kHeight - 1 - y) * kWidth + x];
      EXPECT_EQ(colourOfBytes(pixel), drawn.at(x, y))
          << "at " << x << ", " << y;
      EXPECT_EQ(reinterpret_cast<const uint8_t*>(&pixel)[3], 0xffu);
    }
  }
}

// A surface that takes its frames as pixels, as the program's window does.
class PixelSurface : public HeadlessSurface {
 public:
  using HeadlessSurface::HeadlessSurface;
  uint32_t* framePixels(int width, int height) override {
    asked = {width, height};
    pixels.assign(size_t(width) * height, 0);
    return pixels.data();
  }
  std::array<int, 2> asked{};
  std::vector<uint32_t> pixels;  // bytes R, G, B, A, the bottom row first
};

TEST_F(RenderTest, ASurfaceThatTakesPixelsGetsTheFrameUnscaledBottomRowFirst) {
  show(litBall(), {0, -4, 0});
  const Frame drawn = frame();
  PixelSurface pixelSurface(kWidth, kHeight);
  engine::gl::attach(kWindow + 1, pixelSurface);
  ASSERT_EQ(engine.render(kWindow + 1, camera), 1);
  ASSERT_EQ(pixelSurface.asked, (std::array{kWidth, kHeight}));
  expectWordsShow(pixelSurface.pixels, drawn);
  engine.setResolution(kWidth / 4, kHeight / 4, 32);
  ASSERT_EQ(engine.render(kWindow + 1, camera), 1);
  EXPECT_EQ(pixelSurface.asked, (std::array{kWidth / 4, kHeight / 4}));
  engine::gl::detach(kWindow + 1);
}

// The program's view with a software rasteriser takes frames as pixels and
// scales them to its size on the processor.
TEST_F(RenderTest, AFrameScaledOnTheProcessorLooksAsOneScaledInOpenGL) {
  show(litBall(), {0, -4, 0});
  const int frameWidth = kWidth * 2 / 5, frameHeight = kHeight * 2 / 5;
  engine.setResolution(frameWidth, frameHeight, 32);
  const Frame inOpenGl = frame();
  PixelSurface pixelSurface(kWidth, kHeight);
  engine::gl::attach(kWindow + 1, pixelSurface);
  ASSERT_EQ(engine.render(kWindow + 1, camera), 1);
  engine::gl::detach(kWindow + 1);
  ASSERT_EQ(pixelSurface.asked, (std::array{frameWidth, frameHeight}));
  std::vector<uint32_t> view(size_t(kWidth) * kHeight);
  engine::gl::FrameScaler().scale(pixelSurface.pixels.data(), frameWidth,
                                  frameHeight,
                                  {view.data(), kWidth, kHeight, kWidth});
  int worst = 0, lit = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const uint32_t word = view[size_t(y) * kWidth + x];
      ASSERT_EQ(word >> 24, 0xffu);
      const std::array<int, 3> colour{int(word >> 16 & 0xff),
                                      int(word >> 8 & 0xff), int(word & 0xff)};
      for (int c = 0; c < 3; ++c) {
        worst = std::max(worst, std::abs(colour[c] - inOpenGl.at(x, y)[c]));
      }
      lit += inOpenGl.brightness(x, y) > 100;
    }
  }
  EXPECT_GT(lit, 500);  // the ball fills a good part of the frame
  EXPECT_LE(worst, 2);
}

TEST_F(RenderTest, TheLastFrameShownReadsBackAtItsOwnSize) {
  EXPECT_TRUE(engine::gl::readShownFrame(surface).pixels.empty());
  show(litBall(), {0, -4, 0});
  const Frame drawn = frame();
  const engine::gl::ShownFrame shown = engine::gl::readShownFrame(surface);
  ASSERT_EQ(shown.width, kWidth);
  ASSERT_EQ(shown.height, kHeight);
  expectWordsShow(shown.pixels, drawn);
  engine.setResolution(kWidth / 2, kHeight / 2, 32);
  frame();
  EXPECT_EQ(engine::gl::readShownFrame(surface).width, kWidth / 2);
}

TEST_F(RenderTest, AHiddenOrMissingSurfaceGetsNoFrameButNoFailure) {
  show(litBall(), {0, -4, 0});
  frame();
  const int presented = surface.presentedFrames();
  surface.setVisible(false);
  EXPECT_EQ(engine.render(kWindow, camera), 1);
  EXPECT_EQ(engine.render(kWindow + 1, camera), 1);
  EXPECT_EQ(engine.render(kWindow, 0), 1);
  EXPECT_EQ(surface.presentedFrames(), presented);
  surface.setVisible(true);
  EXPECT_EQ(engine.render(kWindow, camera), 1);
  EXPECT_EQ(surface.presentedFrames(), presented + 1);
}

TEST_F(RenderTest, TheCardCheckTellsASoftwareRasteriserFromHardware) {
  const std::string driver = surface.renderer();
  const bool software = driver.find("llvmpipe") != std::string::npos ||
                        driver.find("softpipe") != std::string::npos ||
                        driver.find("swrast") != std::string::npos;
  EXPECT_EQ(engine.cardCheckHardwareSupport(), software ? 0 : 1) << driver;
}

}  // namespace

// Whether the pixels two steps around (x, y) have its colour.
bool evenAround(const Frame& frame, int x, int y) {
  for (int dy = -2; dy <= 2; dy += 2) {
    for (int dx = -2; dx <= 2; dx += 2) {
      const int nx = std::clamp(x + dx, 0, kWidth - 1);
      const int ny = std::clamp(y + dy, 0, kHeight - 1);
      for (int c = 0; c < 3; ++c) {
        if (std::abs(frame.at(nx, ny)[c] - frame.at(x, y)[c]) > 8) return false;
      }
    }
  }
  return true;
}

// What the view shows under the pointer is what a click picks: over a grid
// of points, the picked object's colour is the colour drawn there.
TEST(PickTest, PicksWhatTheFrameShowsAtEachPoint) {
  HeadlessSurface surface{kWidth, kHeight};
  ASSERT_TRUE(surface.valid()) << surface.error();
  engine::gl::attach(kWindow, surface);
  test::TempFolder folder;
  double now = 0;
  GlBackend engine{[&] { return now; }};
  TestWorld world;
  world.body({.name = "planet", .radius = 1, .color = {1, 0, 0}, .unlit = true})
      .body({.name = "ring",
             .radius = 1,
             .color = {0, 0, 1},
             .unlit = true,
             .ring = true})
      .body({.name = "behind",
             .location = {0, 12, 1},
             .radius = 3,
             .color = {0, 1, 0},
             .unlit = true})
      .body({.name = "hidden", .location = {0, -1, 0.6}, .radius = 0.3})
      .body({.name = "sky",
             .radius = 500,
             .color = {0.3f, 0.3f, 0.3f},
             .unlit = true,
             .background = true})
      .body({.name = "glow",
             .radius = 2,
             .color = {1, 1, 1},
             .unlit = true,
             .billboard = true})
      .camera("camera", {0, -6, 2.5});
  world.write(folder.path());
  ASSERT_EQ(engine.loadWorld("world.wld", "", "Bitmaps", 0), 0);
  const int32_t camera = engine.cameraGetUsingName("camera");
  engine.cameraSetLocation(camera, 0, -6, 2.5);
  engine.cameraPointAt(camera, 0, 0, 0);
  engine.cameraSetZoom(camera, 60);
  engine.objectDisable(engine.objectGetObjectUsingName("hidden"));
  engine.objectDisable(engine.objectGetObjectUsingName("glow"));
  ASSERT_EQ(engine.render(kWindow, camera), 1);
  const Frame seen{surface.readPixels()};

  const std::map<int32_t, std::array<int, 3>> colourOf = {
      {0, {encoded(0.3), encoded(0.3), encoded(0.3)}},  // only the sky
      {engine.objectGetObjectUsingName("planet"), {255, 0, 0}},
      {engine.objectGetObjectUsingName("ring"), {0, 0, 255}},
      {engine.objectGetObjectUsingName("behind"), {0, 255, 0}},
  };
  std::map<int32_t, int> picks;
  for (int y = 2; y < kHeight; y += 5) {
    for (int x = 2; x < kWidth; x += 5) {
      const int32_t picked = engine.objectAt(
          kWindow, camera, (x + 0.5) / kWidth, (y + 0.5) / kHeight);
      ASSERT_TRUE(colourOf.contains(picked)) << "picked " << picked;
      ++picks[picked];
      // Near an outline the drawn mesh may be a coarser one than the
      // picked; a mistaken pick inside an area of one colour is off by a
      // whole colour.
      if (!evenAround(seen, x, y)) continue;
      const auto drawn = seen.at(x, y);
      const auto expected = colourOf.at(picked);
      int off = 0;
      for (int c = 0; c < 3; ++c) {
        off = std::max(off, std::abs(drawn[c] - expected[c]));
      }
      EXPECT_LT(off, 40) << "at " << x << "," << y << " picked " << picked;
    }
  }
  // Each of them is seen somewhere.
  EXPECT_EQ(picks.size(), colourOf.size());
  // A picture of the view is the frame drawn afresh, the bottom row first.
  const GlBackend::Picture picture = engine.picture(kWindow, camera);
  ASSERT_EQ(picture.width, kWidth);
  ASSERT_EQ(picture.height, kHeight);
  for (const auto& [x, y] : {std::pair{kCentreX, kCentreY}, std::pair{5, 5}}) {
    EXPECT_THAT(
        colourOfBytes(picture.pixels[size_t(kHeight - 1 - y) * kWidth + x]),
        ColourNear(seen.at(x, y), 2));
  }
  EXPECT_TRUE(engine.picture(kWindow + 1, camera).pixels.empty());
  // Off the frame, or without a surface, nothing is picked.
  EXPECT_EQ(engine.objectAt(kWindow + 1, camera, 0.5, 0.5), 0);
  EXPECT_EQ(engine.objectAt(kWindow, 0, 0.5, 0.5), 0);
  engine::gl::detach(kWindow);
}
