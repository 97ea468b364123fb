// SPDX-License-Identifier: GPL-2.0-or-later
// How the engine shades and outlines what it draws: light that falls off as
// on a real sphere, shadows between bodies and the ring, a Sun darker at its
// limb, and edges that cover each pixel by as much as the shape does.
#include <glm/glm.hpp>

#include "tests/gl/render_fixture.h"

namespace {

using namespace render;

class ShadingTest : public RenderTest {};

// The zoom of 60 degrees spans the frame's width.
const double kPixelsPerTan = (kWidth / 2) / std::tan(glm::radians(30.0));

// Where a point shows in the frame of a camera at `from` looking at `at`
// with +z up: x to the right, y down, pixel centres at whole numbers + 0.5.
glm::dvec2 pixelOf(glm::dvec3 from, glm::dvec3 at, glm::dvec3 point) {
  const glm::dvec3 forward = glm::normalize(at - from);
  const glm::dvec3 right = glm::normalize(glm::cross(forward, {0, 0, 1}));
  const glm::dvec3 up = glm::cross(right, forward);
  const glm::dvec3 d = point - from;
  const double depth = glm::dot(d, forward);
  return {kCentreX + kPixelsPerTan * glm::dot(d, right) / depth,
          kCentreY - kPixelsPerTan * glm::dot(d, up) / depth};
}

double litLevel(const Frame& frame, glm::dvec2 pixel) {
  return frame.brightness(int(pixel.x), int(pixel.y));
}

// A white ball lit head-on from behind the camera: the light a pixel shows,
// in linear terms, is the cosine between its surface and the light.
TEST_F(ShadingTest, TheDaySideFallsOffAsTheCosineInLinearLight) {
  TestWorld world;
  world.body({.name = "ball", .radius = 1})
      .light("sun", {0, -1e4, 0})
      .camera("camera", {0, -4, 0});
  show(world, {0, -4, 0});
  const Frame seen = frame();
  int sampled = 0;
  for (int x = kCentreX; x < kCentreX + 34; x += 3) {
    // The ray through the pixel's centre meets the ball where its normal
    // faces the light by this much.
    const glm::dvec3 ray =
        glm::normalize(glm::dvec3((x + 0.5 - kCentreX) / kPixelsPerTan, 1,
                                  (kCentreY - kCentreY - 0.5) / kPixelsPerTan));
    const glm::dvec3 eye(0, -4, 0);
    const double along = -glm::dot(eye, ray);
    const double miss = glm::length(eye + ray * along);
    const glm::dvec3 hit = eye + ray * (along - std::sqrt(1 - miss * miss));
    const double cosine = -hit.y;
    SCOPED_TRACE(x);
    EXPECT_NEAR(decoded(seen.at(x, kCentreY)[1]), cosine, 0.03);
    ++sampled;
  }
  EXPECT_GE(sampled, 10);
}

// A limb is a true circle: each pixel of the edge is covered by as much as
// the disc covers it, over at most two pixels, with no steps.
TEST_F(ShadingTest, ALimbsEdgeIsAntiAliasedWithoutSteps) {
  TestWorld world;
  world.body({.name = "ball", .radius = 1, .unlit = true})
      .camera("camera", {0, -4, 0});
  show(world, {0, -4, 0});
  const Frame seen = frame();
  const double radius = std::tan(std::asin(0.25)) * kPixelsPerTan;
  for (int y = kCentreY - 30; y < kCentreY + 30; ++y) {
    SCOPED_TRACE(y);
    double covered = 0;
    int partial = 0;
    for (int x = kCentreX; x < kWidth; ++x) {
      const double c = decoded(seen.at(x, y)[0]);
      covered += c;
      partial += c > 0.03 && c < 0.97;
    }
    const double dy = y + 0.5 - kCentreY;
    EXPECT_NEAR(kCentreX + covered,
                kCentreX + std::sqrt(radius * radius - dy * dy), 0.3);
    EXPECT_LE(partial, 2);
  }
}

// Seen at three degrees a ring is thinner than a pixel, and still a
// continuous line.
TEST_F(ShadingTest, ARingSeenAtAGrazingAngleIsContinuous) {
  TestWorld world;
  world
      .body({.name = "ring",
             .radius = 1,
             .blend = true,
             .unlit = true,
             .ring = true})
      .camera("camera", {0, -8, 0});
  const glm::dvec3 from(0, -8, 8 * std::tan(glm::radians(3.0)));
  show(world, {from.x, from.y, from.z});
  const Frame seen = frame();
  // The near half, from the left to the right end of its outer edge.
  const int left = int(pixelOf(from, {0, 0, 0}, {-1.8, 0, 0}).x);
  const int right = int(pixelOf(from, {0, 0, 0}, {1.8, 0, 0}).x);
  ASSERT_GT(right - left, 50);
  for (int x = left; x <= right; ++x) {
    double column = 0;
    for (int y = kCentreY; y < kHeight; ++y)
      column += decoded(seen.at(x, y)[0]);
    EXPECT_GT(column, 0.3) << "a gap at " << x;
  }
}

// A Sun in its glare, a faint band from 31 to 52 pixels out, across the
// limb.
TestWorld sunInItsGlare() {
  TestWorld world;
  world.body({.name = "sun", .radius = 1, .unlit = true})
      .body({.name = "SunGlow",
             .radius = 0.75,
             .color = {0.15, 0.15, 0.15, 1},
             .blend = true,
             .unlit = true,
             .ring = true,
             .billboard = true})
      .light("light", {0, 0, 0})
      .camera("camera", {0, -4, 0});
  return world;
}

// The Sun before its glare: the disc is darker at its limb than at its
// centre, and its edge blends into the glare around it, never into black.
TEST_F(ShadingTest, TheSunsDiscIsDarkerAtItsLimbAndItsEdgeBlendsIntoTheGlare) {
  show(sunInItsGlare(), {0, -4, 0});
  const Frame seen = frame();
  const double centre = decoded(seen.at(kCentreX, kCentreY)[0]);
  EXPECT_GT(centre, 0.9);
  EXPECT_LT(decoded(seen.at(kCentreX + 33, kCentreY)[0]), centre * 0.75);
  EXPECT_LT(decoded(seen.at(kCentreX, kCentreY - 33)[0]), centre * 0.75);

  // Along each row, from two pixels inside the limb to two outside it.
  const double radius = std::tan(std::asin(0.25)) * kPixelsPerTan;
  for (int y = kCentreY - 25; y < kCentreY + 25; ++y) {
    SCOPED_TRACE(y);
    const double dy = y + 0.5 - kCentreY;
    const int limb = kCentreX + int(std::sqrt(radius * radius - dy * dy));
    const double inside = decoded(seen.at(limb - 2, y)[0]);
    const double outside = decoded(seen.at(limb + 2, y)[0]);
    EXPECT_GT(outside, 0.1);  // the glare
    for (int x = limb - 1; x <= limb + 1; ++x) {
      EXPECT_GE(decoded(seen.at(x, y)[0]), std::min(inside, outside) - 0.02)
          << "a dark fringe at " << x;
    }
  }
}

// Saturn in the ring's plane, lit from above it at a slant: the globe's
// shadow falls on the ring on the far side from the Sun, and the ring's
// shadow crosses the globe below the ring.
TestWorld ringedPlanet() {
  TestWorld world;
  world.body({.name = "saturn", .radius = 1})
      .body({.name = "Satring",
             .radius = 1,
             .color = {1, 1, 1, 0.8},
             .blend = true,
             .ring = true})
      .light("sun", {100, 0, 40});
  return world;
}

TEST_F(ShadingTest, ThePlanetsShadowDarkensTheRingBehindIt) {
  TestWorld world = ringedPlanet();
  world.camera("camera", {0, 0, 8});
  const glm::dvec3 from(0.01, 0, 8);
  show(world, {from.x, from.y, from.z});
  const Frame seen = frame();
  const double shaded = litLevel(seen, pixelOf(from, {}, {-1.6, 0, 0}));
  const double sunlit = litLevel(seen, pixelOf(from, {}, {1.6, 0, 0}));
  EXPECT_GT(sunlit, 80);
  EXPECT_LT(shaded, sunlit * 0.3);
}

TEST_F(ShadingTest, TheRingsShadowCrossesTheGlobe) {
  TestWorld world = ringedPlanet();
  world.camera("camera", {8, 0, -3});
  const glm::dvec3 from(8, 0, -3);
  show(world, {from.x, from.y, from.z});
  // 20 degrees below the equator, towards the Sun: its way to the Sun
  // crosses the ring at 1.8 radii.
  const glm::dvec3 point(std::cos(glm::radians(20.0)), 0,
                         -std::sin(glm::radians(20.0)));
  const glm::dvec2 pixel = pixelOf(from, {}, point);
  const double shaded = litLevel(frame(), pixel);
  engine.objectDisable(object("Satring"));
  const double sunlit = litLevel(frame(), pixel);
  EXPECT_GT(sunlit, 80);
  EXPECT_LT(shaded, sunlit * 0.6);
}

// Bands of the ring finer than a pixel of the globe shade it as their
// average does: no saw-tooth of bands along the shadow.
TEST_F(ShadingTest, TheRingsFineBandsShadeTheGlobeAsTheirAverage) {
  std::vector<uint8_t> bands, even;
  for (int x = 0; x < 256; ++x) {
    bands.insert(bands.end(), {255, 255, 255, uint8_t(x % 8 < 4 ? 255 : 0)});
    even.insert(even.end(), {255, 255, 255, 128});
  }
  test::writePngPixels(folder.bitmaps() / "bands.png", 256, 1, bands);
  test::writePngPixels(folder.bitmaps() / "even.png", 256, 1, even);
  const glm::dvec3 from(8, 0, -3);
  const auto globeUnder = [&](const char* map) {
    TestWorld world;
    world.body({.name = "saturn", .radius = 1})
        .body({.name = "Satring",
               .radius = 1,
               .blend = true,
               .ring = true,
               .texture = map})
        .light("sun", {100, 0, 40})
        .camera("camera", {from.x, from.y, from.z});
    show(world, {from.x, from.y, from.z});
    return frame();
  };
  const Frame banded = globeUnder("bands.png");
  const Frame averaged = globeUnder("even.png");
  // Around the point 20 degrees below the equator that the ring shades.
  const glm::dvec2 centre =
      pixelOf(from, {},
              {std::cos(glm::radians(20.0)), 0, -std::sin(glm::radians(20.0))});
  double largest = 0;
  for (int dy = -6; dy <= 6; ++dy) {
    for (int dx = -6; dx <= 6; ++dx) {
      const int x = int(centre.x) + dx, y = int(centre.y) + dy;
      largest = std::max(largest, std::abs(banded.brightness(x, y) -
                                           averaged.brightness(x, y)));
    }
  }
  EXPECT_LT(largest, 16);
}

TEST_F(ShadingTest, AMoonsShadowFallsOnItsPlanetWhenTheyLineUpWithTheSun) {
  TestWorld world;
  world.body({.name = "jupiter", .radius = 1})
      .body({.name = "iomoon", .location = {2.5, 0, 0}, .radius = 0.3})
      .light("sun", {1000, 0, 0})
      .camera("camera", {5, -2, 0});
  const glm::dvec3 from(5, -2, 0);
  show(world, {from.x, from.y, from.z});
  const glm::dvec2 under = pixelOf(from, {}, {1, 0, 0});
  const glm::dvec2 beside = pixelOf(from, {}, {0.8, -0.6, 0});
  const Frame seen = frame();
  EXPECT_LT(litLevel(seen, under), 20);
  EXPECT_GT(litLevel(seen, beside), 120);
  engine.objectDisable(object("iomoon"));
  EXPECT_GT(litLevel(frame(), under), 200);
}

// A planet's shadow on its moon: the moon straight behind it goes dark.
TEST_F(ShadingTest, APlanetsShadowFallsOnTheMoonBehindIt) {
  TestWorld world;
  world.body({.name = "jupiter", .radius = 1})
      .body({.name = "iomoon", .location = {-2.5, 0, 0}, .radius = 0.3})
      .light("sun", {1000, 0, 0})
      .camera("camera", {-2.5, -2, 0});
  const glm::dvec3 from(-2.5, -2, 0);
  show(world, {from.x, from.y, from.z}, {-2.5, 0, 0});
  // On the moon's sunward side, turned a little to the camera.
  const glm::dvec3 moon(-2.5, 0, 0);
  const glm::dvec2 moonDay =
      pixelOf(from, moon, moon + glm::normalize(glm::dvec3(1, -0.5, 0)) * 0.3);
  const double shaded = litLevel(frame(), moonDay);
  engine.objectDisable(object("jupiter"));
  const double sunlit = litLevel(frame(), moonDay);
  EXPECT_GT(sunlit, 100);
  // Dim in the shadow's core, as an eclipsed moon shows, but not black.
  EXPECT_LT(shaded, sunlit * 0.35);
  EXPECT_GT(shaded, 20);
}

// The air of a moon in its planet's shadow is as dark as its ground.
TEST_F(ShadingTest, AMoonsAirInItsPlanetsShadowGoesDark) {
  TestWorld world;
  world.body({.name = "saturn", .radius = 1})
      .body({.name = "titan",
             .location = {-2.5, 0, 0},
             .radius = 0.3,
             .atmosphere = true})
      .light("sun", {1000, 0, 0})
      .camera("camera", {-2.5, -2, 0});
  const glm::dvec3 from(-2.5, -2, 0);
  show(world, {from.x, from.y, from.z}, {-2.5, 0, 0});
  engine.setAtmosphericEffectIntensity(0.01);
  // Just beyond the limb on the side towards the Sun.
  const glm::dvec2 air = pixelOf(from, {-2.5, 0, 0}, {-2.5 + 0.3 * 1.03, 0, 0});
  const double shaded = litLevel(frame(), air);
  engine.objectDisable(object("saturn"));
  const double sunlit = litLevel(frame(), air);
  EXPECT_GT(sunlit, 20);
  EXPECT_LT(shaded, sunlit * 0.3);
}

// Each surface is drawn by a program with only the features it shows; the
// general program, with every feature and their switches, must draw the
// same picture: a feature a surface needs is never left out.
struct Scene {
  const char* name;
  TestWorld world;
  std::array<double, 3> from;
  TestWorld::Edit edit{};
  // A glare drawn with the stars (one that fills the frame) reaches the
  // frame's 8 bits once, not twice, with a noise of its own.
  int tolerance = 1;
};

// The night side's lights: the surface's own map, emitted.
void emitTheMaps(nlohmann::json& gltf) {
  for (auto& material : gltf["materials"]) {
    const auto& pbr = material["pbrMetallicRoughness"];
    if (!pbr.contains("baseColorTexture")) continue;
    material["emissiveTexture"] = pbr["baseColorTexture"];
    material["emissiveFactor"] = {1.0, 0.8, 0.5};
  }
}

std::vector<Scene> specialisedScenes(const std::filesystem::path& bitmaps) {
  // A map of stripes, read as the surface and as the night side's lights.
  std::vector<uint8_t> stripes;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 32; ++x) {
      const uint8_t v = x % 8 < 4 ? 230 : 60;
      stripes.insert(stripes.end(), {v, uint8_t(255 - v), 128, 255});
    }
  }
  test::writePngPixels(bitmaps / "stripes.png", 32, 16, stripes);
  std::vector<uint8_t> corona;
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const double r = std::hypot(x - 15.5, y - 15.5) / 16;
      // Redder to the right, bluer at the top: one way up.
      const double v = 255 * std::max(0.0, 1 - r);
      corona.insert(corona.end(),
                    {uint8_t(v * (0.4 + x / 52.0)), uint8_t(v * 0.7),
                     uint8_t(v * (1 - y / 52.0)), 255});
    }
  }
  test::writePngPixels(bitmaps / "corona.png", 32, 32, corona);
  TestWorld glareOverStars;
  glareOverStars
      .body({.name = "stars",
             .radius = 50,
             .unlit = true,
             .background = true,
             .texture = "stripes.png"})
      .body({.name = "sun", .radius = 0.3, .unlit = true})
      .body({.name = "SunGlow",
             .radius = 3,
             .blend = true,
             .unlit = true,
             .square = true,
             .billboard = true,
             .texture = "corona.png"})
      .light("light", {0, 0, 0})
      .camera("camera", {0, -4, 0});
  TestWorld airAndNight;
  airAndNight
      .body({.name = "tellus",
             .radius = 1,
             .atmosphere = true,
             .texture = "stripes.png"})
      .body({.name = "moon", .location = {2, -0.5, 0}, .radius = 0.3})
      .light("sun", {1000, 0, 0})
      .camera("camera", {2, -4, 0.5});
  TestWorld ringed = ringedPlanet();
  ringed.camera("camera", {8, 0, -3});
  // Stars behind a planet that fills much of the frame.
  TestWorld sky;
  sky.body({.name = "stars",
            .radius = 50,
            .unlit = true,
            .background = true,
            .texture = "stripes.png"})
      .body({.name = "mars", .radius = 1})
      .light("sun", {1000, -300, 0})
      .camera("camera", {0, -2.5, 0});
  // Lights and shadows past the first: each moon stands between the planet
  // and one of the two lights.
  TestWorld twoSuns;
  twoSuns.body({.name = "planet", .radius = 1, .texture = "stripes.png"})
      .body({.name = "moon", .location = {2, 0, 0}, .radius = 0.3})
      .body({.name = "moon2", .location = {0, -2, 0.6}, .radius = 0.3})
      .light("sun", {1000, 0, 0})
      .light("sun2", {0, -1000, 300})
      .camera("camera", {2, -4, 1});
  // Seen from near the light: the night side and its lights out of sight.
  TestWorld dayside;
  dayside.body({.name = "tellus", .radius = 1, .texture = "stripes.png"})
      .light("sun", {1000, -200, 100})
      .camera("camera", {3, -1, 0.5});
  return {{"a star and its glare", sunInItsGlare(), {0, -4, 0}},
          {"air, night lights and a moon's shadow",
           airAndNight,
           {2, -4, 0.5},
           emitTheMaps},
          {"a ring and its shadows", ringed, {8, 0, -3}},
          {"stars behind a planet", sky, {0, -2.5, 0.3}},
          {"a glare over the stars", glareOverStars, {0.5, -4, 0.3}, {}, 3},
          {"two lights and two moons' shadows", twoSuns, {2, -4, 1}},
          {"night lights on a globe seen from its day side",
           dayside,
           {3, -1, 0.5},
           emitTheMaps}};
}

TEST_F(ShadingTest, SpecialisedProgramsDrawWhatTheGeneralProgramDraws) {
  for (const Scene& scene : specialisedScenes(folder.bitmaps())) {
    SCOPED_TRACE(scene.name);
    show(scene.world, scene.from, {0, 0, 0}, scene.edit);
    engine.setAtmosphericEffectIntensity(0.01);
    const Frame specialised = frame();
    engine.useGeneralPrograms(true);
    const Frame general = frame();
    engine.useGeneralPrograms(false);
    int differing = 0, lit = 0;
    for (size_t i = 0; i < general.rgba.size(); ++i) {
      differing +=
          std::abs(general.rgba[i] - specialised.rgba[i]) > scene.tolerance;
      lit += general.rgba[i] > 40;
    }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(lit, 1000);  // there is something to compare
  }
}

}  // namespace
