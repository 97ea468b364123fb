// SPDX-License-Identifier: GPL-2.0-or-later
// The engine's own motion between frames (cameras on tracks, kept clear of
// bodies) and the meaning of the camera and track calls. Nothing here needs
// a picture: a render with no surface attached still moves the scene.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "engine/gl/gl_backend.h"
#include "tests/gl/test_world.h"

namespace {

using engine::gl::GlBackend;
using test::Body;

constexpr engine::WindowHandle kNoWindow = 0;

struct Point {
  double x, y, z;
};

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::TestWorld()
        .body({.name = "tellus", .location = {500, 0, 0}, .radius = 2})
        .body({.name = "moon", .location = {0, 5000, 0}, .radius = 1})
        .camera("camera", {0, -10, 0})
        .write(folder.path());
    ASSERT_EQ(engine.loadWorld("world.wld", "", "Bitmaps", 0), 0);
    camera = engine.cameraGetUsingName("camera");
    tellus = engine.objectGetObjectUsingName("tellus");
    engine.cameraSetLocation(camera, 0, 0, 0);
    engine.render(kNoWindow, camera);  // starts the clock
  }

  void chase(Point to, Point speed) {
    double points[] = {0, 0, 0, to.x, to.y, to.z};
    engine.trackDeleteAll();
    engine.cameraSetTrack(camera,
                          engine.trackCreate("New_track", 0, points, 2));
    double perAxis[] = {speed.x, speed.y, speed.z};
    engine.cameraSetSpeed(camera, perAxis);
    engine.cameraSetChaseType(camera, 135);
  }

  void pass(double seconds) {
    now += seconds;
    EXPECT_EQ(engine.render(kNoWindow, camera), 1);
  }

  Point location() {
    Point at{};
    engine.cameraGetLocation(camera, &at.x, &at.y, &at.z);
    return at;
  }

  // One tick of the program's own approach: a fresh track from the camera
  // to a point a quarter of the way short of the body, at a speed that
  // grows with the distance, the camera aimed at the body; then
  // `beforeRender` (the orbit step) and the render.
  void approachTick(
      Point body, const std::function<void()>& beforeRender = [] {}) {
    const Point at = location();
    const double d[] = {body.x - at.x, body.y - at.y, body.z - at.z};
    const double distance = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    const double stride = distance > 1e6 ? 1e6 : distance / 4;
    const double n = std::nearbyint(stride);
    const double whole = std::max(std::nearbyint(distance), 2.0);
    double points[] = {at.x,
                       at.y,
                       at.z,
                       body.x - d[0] / whole * stride,
                       body.y - d[1] / whole * stride,
                       body.z - d[2] / whole * stride};
    engine.trackDeleteAll();
    engine.cameraSetTrack(camera,
                          engine.trackCreate("New_track", 0, points, 2));
    double speed[] = {n * 0.2, n * 0.25, n / 3};
    engine.cameraSetSpeed(camera, speed);
    engine.cameraPointAt(camera, body.x, body.y, body.z);
    engine.cameraSetChaseType(camera, 135);
    beforeRender();
    pass(0.1);
  }

  // Loads `world` in place of the fixture's, the camera set at `from`.
  void load(const test::TestWorld& world, Point from) {
    world.write(folder.path(), "other.wld");
    ASSERT_EQ(engine.loadWorld("other.wld", "", "Bitmaps", 0), 0);
    camera = engine.cameraGetUsingName("camera");
    engine.cameraSetLocation(camera, from.x, from.y, from.z);
    engine.cameraSetChaseSoftness(camera, 0.001);
    engine.cameraSetElasticity(camera, 0.001);
  }

  test::TempFolder folder;
  double now = 100;
  GlBackend engine{[this] { return now; }};
  int32_t camera = 0;
  int32_t tellus = 0;
};

TEST_F(SceneTest, AChaseCameraMovesStraightTowardsTheTracksEndAtItsSpeed) {
  // The speed's length, in units per hundredth of a second, along the line
  // to the end: every axis moves, the one with no speed of its own too.
  chase({1000, -1000, 1000}, {10, 5, 0});
  const double perAxis = std::hypot(10, 5) * 10 / std::sqrt(3);
  pass(0.1);
  EXPECT_NEAR(location().x, perAxis, 1e-9);
  EXPECT_NEAR(location().y, -perAxis, 1e-9);
  EXPECT_NEAR(location().z, perAxis, 1e-9);
  pass(0.2);
  EXPECT_NEAR(location().x, 3 * perAxis, 1e-9);
  EXPECT_NEAR(location().y, -3 * perAxis, 1e-9);
  EXPECT_NEAR(location().z, 3 * perAxis, 1e-9);
}

TEST_F(SceneTest, AChaseCameraStopsAtTheTracksEnd) {
  chase({0, -1000, 40}, {1000, 1000, 1000});
  for (int i = 0; i < 20; ++i) pass(0.1);
  EXPECT_NEAR(location().x, 0, 1e-9);
  EXPECT_NEAR(location().y, -1000, 1e-9);
  EXPECT_NEAR(location().z, 40, 1e-9);
}

TEST_F(SceneTest, ALongPauseMovesTheCameraByAQuarterOfASecondAtMost) {
  chase({0, -1000, 0}, {0, 10, 0});
  pass(30);
  EXPECT_NEAR(location().y, -250, 1e-9);
}

TEST_F(SceneTest, OtherChaseTypesHoldTheCamera) {
  for (int32_t type : {1, 0, 7}) {
    SCOPED_TRACE(type);
    engine.cameraSetLocation(camera, 0, 0, 0);
    chase({0, -1000, 0}, {0, 10, 0});
    engine.cameraSetChaseType(camera, type);
    pass(0.1);
    EXPECT_NEAR(location().y, 0, 1e-9);
  }
}

TEST_F(SceneTest, TheCameraStopsShortOfAnEnabledBodyInItsWay) {
  // tellus, radius 2, sits at the track's end.
  chase({500, 0, 0}, {100, 100, 100});
  for (int i = 0; i < 20; ++i) pass(0.1);
  EXPECT_NEAR(location().x, 500 - 2.5 * 2, 1e-9);
  EXPECT_NEAR(location().y, 0, 1e-9);

  engine.objectDisable(tellus);
  pass(0.1);
  EXPECT_NEAR(location().x, 500, 1e-9);
}

// A body between the camera and its track's end is flown round over its
// surface of clearance (2.5 radii, 5 here) towards the end, in the plane of
// the camera, the body and the end; one straight in line is flown over the
// top. No frame finds the camera inside, however long its step.
TEST_F(SceneTest, ABodyInTheWayIsFlownRoundToTheTracksEnd) {
  const struct {
    const char* title;
    Point end;
    double speed;     // units per hundredth of a second
    bool overTheTop;  // else round the side the line passes on, +y
  } kFlights[] = {
      {"in line, slowly", {1000, 0, 0}, 0.5, true},
      {"in line, one step would pass it", {1000, 0, 0}, 60, true},
      {"passing 3 off its centre", {1000, 6, 0}, 0.5, false},
  };
  const Point centre{500, 0, 0};
  for (const auto& flight : kFlights) {
    SCOPED_TRACE(flight.title);
    engine.cameraSetLocation(camera, 0, 0, 0);
    chase(flight.end, {0, 0, flight.speed});
    Point lowest{0, 0, 0}, highest{0, 0, 0};
    double nearest = 1e9;
    int frames = 0;
    for (; frames < 400; ++frames) {
      pass(0.1);
      const Point at = location();
      nearest = std::min(nearest, std::hypot(at.x - centre.x, at.y - centre.y,
                                             at.z - centre.z));
      lowest = {0, std::min(lowest.y, at.y), std::min(lowest.z, at.z)};
      highest = {0, std::max(highest.y, at.y), std::max(highest.z, at.z)};
      if (std::hypot(at.x - flight.end.x, at.y - flight.end.y,
                     at.z - flight.end.z) < 1e-6) {
        break;
      }
    }
    EXPECT_LT(frames, 400) << "did not reach the end";
    EXPECT_GE(nearest, 5 - 1e-9);
    if (flight.overTheTop) {
      EXPECT_GT(highest.z, 1);
      EXPECT_NEAR(lowest.y, 0, 1e-9);
      EXPECT_NEAR(highest.y, 0, 1e-9);
    } else {
      EXPECT_GT(highest.y, 4.9);
      EXPECT_GE(lowest.y, 0);
      EXPECT_NEAR(lowest.z, 0, 1e-9);
      EXPECT_NEAR(highest.z, 0, 1e-9);
    }
    EXPECT_GE(lowest.z, 0);
  }
}

// Cloud layers and rings are see-through: they keep no camera off, so a
// ring as wide as a planet's clearance cannot hold the camera away from it.
TEST_F(SceneTest, SeeThroughShellsKeepNoCameraOff) {
  test::TestWorld()
      .body({.name = "clouds", .location = {500, 0, 0}, .blend = true})
      .body({.name = "ring",
             .location = {0, 500, 0},
             .radius = 10,
             .blend = true,
             .ring = true})
      .camera("camera", {0, 0, 0})
      .write(folder.path(), "shells.wld");
  ASSERT_EQ(engine.loadWorld("shells.wld", "", "Bitmaps", 0), 0);
  camera = engine.cameraGetUsingName("camera");
  // Inside the cloud layer, and above the ring within its outer radius.
  for (const Point end : {Point{500, 0, 0.5}, Point{0, 485, 5}}) {
    engine.cameraSetLocation(camera, 0, 0, 0);
    chase(end, {0, 0, 1000});
    pass(0.1);
    EXPECT_NEAR(location().x, end.x, 1e-9);
    EXPECT_NEAR(location().y, end.y, 1e-9);
    EXPECT_NEAR(location().z, end.z, 1e-9);
  }
}

TEST_F(SceneTest, ACameraSetInsideABodyIsPushedOutAlongTheLineFromItsCentre) {
  engine.cameraSetLocation(camera, 501, 0, 0);
  engine.cameraSetChaseType(camera, 1);
  pass(0.1);
  EXPECT_NEAR(location().x, 505, 1e-9);
  EXPECT_NEAR(location().y, 0, 1e-9);
}

// Two moons passing each other overlap their clearances: a camera caught
// between them is put outside both, on the rim they share, not pushed out
// of one into the other.
TEST_F(SceneTest, ACameraBetweenTwoOverlappingClearancesEndsOutsideBoth) {
  load(test::TestWorld()
           .body({.name = "io", .location = {0, 0, 0}, .radius = 2})
           .body({.name = "europa", .location = {6, 0, 0}, .radius = 2})
           .camera("camera", {0, 0, 0}),
       {3, 0.5, 0});
  engine.cameraSetChaseType(camera, 1);
  pass(0.1);
  const Point at = location();
  EXPECT_GE(std::hypot(at.x, at.y, at.z), 5 - 1e-6);
  EXPECT_GE(std::hypot(at.x - 6, at.y, at.z), 5 - 1e-6);
}

TEST_F(SceneTest, TheTrackOffsetMovesTheWholeTrack) {
  chase({0, -100, 0}, {1000, 1000, 1000});
  double offset[] = {0, 0, 30};
  engine.cameraSetTrackOffset(camera, offset);
  for (int i = 0; i < 5; ++i) pass(0.1);
  EXPECT_NEAR(location().y, -100, 1e-9);
  EXPECT_NEAR(location().z, 30, 1e-9);
}

TEST_F(SceneTest, WithoutATrackTheCameraHolds) {
  const struct {
    const char* title;
    void (*leave)(GlBackend&, int32_t camera);
  } kWays[] = {
      {"all tracks deleted", [](GlBackend& e, int32_t) { e.trackDeleteAll(); }},
      {"track 0", [](GlBackend& e, int32_t c) { e.cameraSetTrack(c, 0); }},
  };
  for (const auto& way : kWays) {
    SCOPED_TRACE(way.title);
    engine.cameraSetLocation(camera, 0, 0, 0);
    chase({0, -1000, 0}, {0, 10, 0});
    way.leave(engine, camera);
    pass(0.1);
    EXPECT_NEAR(location().y, 0, 1e-9);
  }
}

TEST_F(SceneTest, AnUnknownTrackLeavesTheCameraOnItsOwn) {
  chase({0, -1000, 0}, {0, 10, 0});
  engine.cameraSetTrack(camera, 12345);
  pass(0.1);
  EXPECT_NEAR(location().y, -100, 1e-9);
}

TEST_F(SceneTest, SoftnessAndElasticityEaseTheMotion) {
  chase({0, -1000, 0}, {0, 10, 0});
  engine.cameraSetChaseSoftness(camera, 1);
  pass(0.1);
  // A tenth of the time constant: about a tenth of the speed (100 units in
  // this pass) is taken up.
  EXPECT_LT(-location().y, 20);
  EXPECT_GT(-location().y, 5);

  engine.cameraSetLocation(camera, 0, 0, 0);
  engine.cameraSetChaseSoftness(camera, 0);
  engine.cameraSetElasticity(camera, 1);
  double fast[] = {0, 1e6, 0};
  engine.cameraSetSpeed(camera, fast);
  pass(0.1);
  // A tenth of the remaining way in a tenth of the easing time.
  EXPECT_NEAR(location().y, -100, 1e-6);
}

// The program's own approach, once a tick: a fresh track from the camera to
// a point a quarter of the way short of the body, at a speed that grows with
// the distance. The camera must come to rest close to the body, outside it.
TEST_F(SceneTest, TheProgramsApproachComesToRestJustOutsideTheBody) {
  const Point body{500, 0, 0};
  engine.cameraSetLocation(camera, -200000, 150000, 0);
  engine.cameraSetChaseSoftness(camera, 0.001);
  engine.cameraSetElasticity(camera, 0.001);
  for (int tick = 0; tick < 600; ++tick) approachTick(body);
  const Point at = location();
  const double distance = std::hypot(at.x - body.x, at.y - body.y, at.z);
  EXPECT_NEAR(distance, 2.5 * 2, 0.05);
  EXPECT_EQ(at.z, 0) << "the approach stays in the plane it started in";
}

TEST_F(SceneTest, ZoomAndBankAnswerWhatIsNowInForce) {
  const struct {
    double asked, zoom, bank;
  } kCases[] = {
      {90, 90, 90},    {30, 30, 30},    {0, 0.5, 0},      {400, 170, 40},
      {-30, 0.5, -30}, {180, 170, 180}, {-190, 0.5, 170}, {720, 170, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.asked);
    EXPECT_DOUBLE_EQ(engine.cameraSetZoom(camera, c.asked), c.zoom);
    EXPECT_NEAR(engine.cameraSetBank(camera, c.asked), c.bank, 1e-9);
  }
}

TEST_F(SceneTest, HandleZeroAndUnknownHandlesChangeNothing) {
  engine.cameraSetLocation(camera, 1, 2, 3);
  double three[] = {1, 1, 1};
  for (int32_t bad : {0, -1, 3, 9999}) {
    SCOPED_TRACE(bad);
    engine.objectSetLocation(bad, 7, 7, 7);
    engine.objectRotateY(bad, 30, 1);
    engine.objectSetPhysicsRotation(bad, 1, 1, 1, 1);
    engine.objectEnable(bad);
    engine.objectDisable(bad);
    engine.objectRemoveLight(bad);
    engine.lightDisable(bad, 1);
    engine.lightSetEntityToLight(bad, tellus);
    engine.cameraSetLocation(bad, 7, 7, 7);
    engine.cameraPointAt(bad, 7, 7, 7);
    engine.cameraRotateY(bad, 30, 1);
    engine.cameraSetChaseType(bad, 135);
    engine.cameraSetSpeed(bad, three);
    engine.cameraSetTrackOffset(bad, three);
    engine.cameraSetTrack(bad, 1);
    EXPECT_EQ(engine.cameraSetZoom(bad, 10), 0);
    EXPECT_EQ(engine.cameraSetBank(bad, 10), 0);
    Point unknown{5, 5, 5};
    engine.cameraGetLocation(bad, &unknown.x, &unknown.y, &unknown.z);
    EXPECT_EQ(unknown.x, 0);
    EXPECT_EQ(unknown.z, 0);
  }
  engine.cameraSetSpeed(camera, nullptr);
  engine.cameraSetTrackOffset(camera, nullptr);
  EXPECT_EQ(engine.trackCreate("New_track", 0, nullptr, 2), 0);
  EXPECT_EQ(engine.trackCreate("New_track", 0, three, 0), 0);
  EXPECT_EQ(engine.render(kNoWindow, 0), 1);
  pass(0.1);
  EXPECT_NEAR(location().x, 1, 1e-9);
  EXPECT_NEAR(location().y, 2, 1e-9);
  EXPECT_NEAR(location().z, 3, 1e-9);
}

TEST_F(SceneTest, EveryCallOnAnEmptyEngineIsHarmless) {
  GlBackend empty;
  EXPECT_NE(empty.isEngineEmpty(), 0);
  EXPECT_EQ(empty.cameraGetUsingName("camera"), 0);
  empty.objectSetLocation(1, 1, 1, 1);
  empty.cameraPointAt(1, 1, 1, 1);
  empty.trackDeleteAll();
  double points[] = {0, 0, 0, 1, 1, 1};
  EXPECT_NE(empty.trackCreate("New_track", 0, points, 2), 0);
  EXPECT_EQ(empty.render(kNoWindow, 1), 1);
}

}  // namespace

// --- a camera looking at a body ---

// A body that moves between the aim and the render carries the chasing
// camera, its aim and its track with it; a held camera stays, and so does
// one aimed at empty space.
TEST_F(SceneTest, AChasingCameraRidesAlongWithTheBodyItIsAimedAt) {
  const struct {
    const char* title;
    Point aim;
    int32_t chaseType;
    Point expected;
  } kCases[] = {
      {"aimed at the body", {500, 0, 0}, 135, {100, 300, 0}},
      {"aimed near, not at, its centre", {501, 1, 0}, 135, {100, 300, 0}},
      {"held", {500, 0, 0}, 1, {0, 0, 0}},
      {"aimed at empty space", {250, 0, 0}, 135, {100, 0, 0}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.title);
    engine.objectSetLocation(tellus, 500, 0, 0);
    engine.cameraSetLocation(camera, 0, 0, 0);
    chase({100, 0, 0}, {1000, 1000, 1000});
    engine.cameraPointAt(camera, c.aim.x, c.aim.y, c.aim.z);
    engine.cameraSetChaseType(camera, c.chaseType);
    engine.objectSetLocation(tellus, 500, 300, 0);
    pass(0.1);
    EXPECT_NEAR(location().x, c.expected.x, 1e-9);
    EXPECT_NEAR(location().y, c.expected.y, 1e-9);
    EXPECT_NEAR(location().z, c.expected.z, 1e-9);
  }
}

// The program's approach to a moon that circles fast: riding along, the
// camera closes in to its clearance instead of trailing behind.
TEST_F(SceneTest, TheProgramsApproachClosesInOnAFastMoon) {
  engine.cameraSetLocation(camera, 0, 0, 100);
  engine.cameraSetChaseSoftness(camera, 0.001);
  engine.cameraSetElasticity(camera, 0.001);
  constexpr double kOrbit = 300, kTurnPerTick = 0.05;  // 20 body radii a tick
  Point moon{};
  for (int tick = 0; tick < 300; ++tick) {
    // The moon's place as the program aims at it, then its next place, as
    // the orbit step sets it before the render.
    const double angle = tick * kTurnPerTick;
    const Point aimedAt{500 + kOrbit * std::cos(angle),
                        kOrbit * std::sin(angle), 0};
    approachTick(aimedAt, [&] {
      const double next = angle + kTurnPerTick;
      moon = {500 + kOrbit * std::cos(next), kOrbit * std::sin(next), 0};
      engine.objectSetLocation(tellus, moon.x, moon.y, moon.z);
    });
  }
  const Point at = location();
  EXPECT_NEAR(std::hypot(at.x - moon.x, at.y - moon.y, at.z - moon.z), 5, 0.05);
}

// Brought in on a body's night side, a camera that the body holds off turns
// about it towards its light, a little each frame, until it looks on the
// day side from at most 70 degrees off the line to the light. Unlit, it
// stays where it came to rest.
TEST_F(SceneTest, HeldOffABodyTheCameraSettlesOnItsSunlitSide) {
  const Point body{500, 0, 0}, light{-10000, 0, 0};
  const struct {
    const char* title;
    bool lit;
    double largestAngle, smallestAngle;  // degrees from the light
  } kCases[] = {
      {"lit", true, 71, 69},
      {"unlit", false, 180, 179},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.title);
    load(test::TestWorld()
             .body({.name = "tellus", .location = {500, 0, 0}, .radius = 2})
             .light("sun", {light.x, light.y, light.z})
             .camera("camera", {0, 0, 0}),
         {600, 0, 0});  // straight behind the body
    if (!c.lit) engine.lightDisable(engine.lightGetUsingName("sun"), 1);
    double largestTurn = 0, previous = 180;
    double angle = 180;
    for (int tick = 0; tick < 100; ++tick) {
      approachTick(body);
      const Point at = location();
      const double out[] = {at.x - body.x, at.y - body.y, at.z - body.z};
      const double length = std::hypot(out[0], out[1], out[2]);
      angle = std::acos(-out[0] / length) * 180 / std::numbers::pi;
      largestTurn = std::max(largestTurn, previous - angle);
      previous = angle;
      EXPECT_GE(length, 5 - 1e-9);
    }
    EXPECT_LE(angle, c.largestAngle);
    EXPECT_GE(angle, c.smallestAngle);
    EXPECT_LE(largestTurn, 20) << "turned in one jump";
  }
}

// A camera within the wider clearance of a ringed planet when it is aimed
// at that planet (as from a moon inside the ring's clearance) backs out to
// it over some frames, never through the globe's own clearance.
TEST_F(SceneTest, ACameraWithinARingsClearanceBacksOutGently) {
  const Point planet{500, 0, 0};
  load(test::TestWorld()
           .body({.name = "saturn", .location = {500, 0, 0}, .radius = 2})
           .body({.name = "ring",
                  .location = {500, 0, 0},
                  .radius = 2,
                  .blend = true,
                  .ring = true})
           .camera("camera", {0, 0, 0}),
       {505.5, 0, 0});
  // The ring reaches 4 out: its clearance is 1.8 x 4 = 7.2, the globe's 5.
  double distance = 5.5, largestStep = 0;
  for (int tick = 0; tick < 50; ++tick) {
    approachTick(planet);
    const Point at = location();
    const double now = std::hypot(at.x - planet.x, at.y, at.z);
    largestStep = std::max(largestStep, std::abs(now - distance));
    distance = now;
    EXPECT_GE(now, 5.5 - 1e-9);
  }
  EXPECT_NEAR(distance, 7.2, 1e-3);
  EXPECT_LE(largestStep, 0.25 * (7.2 - 5.5));
}
