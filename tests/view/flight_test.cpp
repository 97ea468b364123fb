// SPDX-License-Identifier: GPL-2.0-or-later
// The camera's flight in the running program: the real window on the GL
// engine with the small or the detailed world, on simulated time (every tick of
// the frame timer is 0.1 seconds of the engine's clock), at the preferences of
// a first start (no settings file). The frames are drawn headless. The tests
// print their figures: the framing of each body, the Sun's resting height,
// how long each body holds the tour.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "app/form.h"
#include "engine/gl/gl_backend.h"
#include "engine/gl/headless_surface.h"
#include "engine/state3d.h"
#include "model/catalogue.h"             // the body indices
#include "tests/support/form_fixture.h"  // FakeBoxes, FakeLauncher
#include "ui/radio_group.h"
#include "view/object_selection.h"
#include "view/presentation.h"

namespace {

constexpr double kTickSeconds = 0.1;
constexpr int kTicksPerSecond = 10;
// The view as a full screen of the test display gives it.
constexpr int kViewWidth = 1280;
constexpr int kViewHeight = 1024;

// Each body's sphere radius as the world draws it, by object name.
std::map<std::string, double> bodyRadii(const std::string& worldFile) {
  std::ifstream in(worldFile);
  const nlohmann::json world = nlohmann::json::parse(in);
  std::map<std::string, double> radii;
  for (const auto& node : world["nodes"]) {
    if (!node.contains("mesh")) continue;
    const auto& primitive = world["meshes"][int(node["mesh"])]["primitives"][0];
    const auto& accessor =
        world["accessors"][int(primitive["attributes"]["POSITION"])];
    double radius = accessor["max"][0];
    if (node.contains("scale")) radius *= double(node["scale"][0]);
    radii[node["name"]] = radius;
  }
  return radii;
}

// Where the selected body shows in a frame, as fractions of the view's
// height: the offset of its disc's centre from the view's centre, and the
// disc's height.
struct Framing {
  bool seen = false;
  double offsetX = 0, offsetY = 0;
  double span = 0;
  // The share of the disc's pixels that show the day side.
  double sunlitShare = 0;
};

// A frame's pixel in linear light, weighted as the eye sees brightness.
double luminance(const std::vector<uint8_t>& frame, int row, int column) {
  const auto linear = [](uint8_t value) {
    const double v = value / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  const size_t at = (size_t(row) * kViewWidth + column) * 4;
  return 0.2126 * linear(frame[at]) + 0.7152 * linear(frame[at + 1]) +
         0.0722 * linear(frame[at + 2]);
}

// A pixel of the body's day side: lit by the Sun to at least this share of
// what it shows drawn evenly at full brightness. The night side's ambient
// light is a fiftieth of that; the share lets in the day side up to about
// 84 degrees from the point under the Sun.
constexpr double kDaySide = 0.1;

// The body drawn three ways: as it is lit, evenly at full brightness, and
// not at all.
struct BodyFrames {
  std::vector<uint8_t> lit, even, without;
};

// Whether a pixel of two frames differs by more than rounding and noise.
bool differs(const std::vector<uint8_t>& with,
             const std::vector<uint8_t>& without, int row, int column) {
  const size_t at = (size_t(row) * kViewWidth + column) * 4;
  int difference = 0;
  for (int channel = 0; channel < 3; ++channel) {
    difference +=
        std::abs(int(with[at + channel]) - int(without[at + channel]));
  }
  return difference >= 24;
}

// The body's disc is where the evenly drawn frame differs from the one
// without it; its day side, where the lit frame shows the day's light.
Framing discOf(const BodyFrames& frames) {
  int top = kViewHeight, bottom = -1, left = kViewWidth, right = -1;
  int shown = 0, day = 0;
  for (int row = 0; row < kViewHeight; ++row) {
    for (int column = 0; column < kViewWidth; ++column) {
      if (!differs(frames.even, frames.without, row, column)) continue;
      ++shown;
      if (luminance(frames.lit, row, column) >=
          kDaySide * luminance(frames.even, row, column)) {
        ++day;
      }
      top = std::min(top, row);
      bottom = std::max(bottom, row);
      left = std::min(left, column);
      right = std::max(right, column);
    }
  }
  if (bottom < 0) return {};
  const double h = kViewHeight;
  return {.seen = true,
          .offsetX = ((left + right + 1) / 2.0 - kViewWidth / 2.0) / h,
          .offsetY = ((top + bottom + 1) / 2.0 - kViewHeight / 2.0) / h,
          .span = (bottom - top + 1) / h,
          .sunlitShare = double(day) / shown};
}

// The principal axes of the pixels that differ between two frames, as
// fractions of the view's height, and whether any of them touches the
// view's edge.
struct Outline {
  bool seen = false;
  bool touchesEdge = false;
  double major = 0, minor = 0;
};

Outline outlineBetween(const std::vector<uint8_t>& with,
                       const std::vector<uint8_t>& without) {
  double count = 0, sumX = 0, sumY = 0, sumXX = 0, sumYY = 0, sumXY = 0;
  bool touchesEdge = false;
  for (int row = 0; row < kViewHeight; ++row) {
    for (int column = 0; column < kViewWidth; ++column) {
      if (!differs(with, without, row, column)) continue;
      touchesEdge = touchesEdge || row == 0 || column == 0 ||
                    row == kViewHeight - 1 || column == kViewWidth - 1;
      count += 1;
      sumX += column;
      sumY += row;
      sumXX += double(column) * column;
      sumYY += double(row) * row;
      sumXY += double(column) * row;
    }
  }
  if (count == 0) return {};
  const double xx = sumXX / count - (sumX / count) * (sumX / count);
  const double yy = sumYY / count - (sumY / count) * (sumY / count);
  const double xy = sumXY / count - (sumX / count) * (sumY / count);
  const double middle = (xx + yy) / 2;
  const double spread = std::sqrt((xx - yy) * (xx - yy) / 4 + xy * xy);
  // A ring's pixels spread over its ellipse as a filled ellipse's do: the
  // variance along each axis is a quarter of its half-length squared.
  return {.seen = true,
          .touchesEdge = touchesEdge,
          .major = 4 * std::sqrt(middle + spread) / kViewHeight,
          .minor = 4 * std::sqrt(std::max(middle - spread, 0.0)) / kViewHeight};
}

enum class WorldChoice { kSmall, kDetailed };

class FlightTest : public ::testing::Test {
 protected:
  FlightTest() : previousFolder_(QDir::currentPath()) {
    // The program runs in a folder of its own that holds the worlds.
    const QString runtime = HELIOVEX_RUNTIME_DIR;
    for (const char* name : {"Heliovexsmall.wld", "Heliovex.wld", "Bitmaps"}) {
      QFile::link(runtime + "/" + name, folder_.filePath(name));
    }
    QDir::setCurrent(folder_.path());
    engine::gl::attach(kViewWindow, surface_);
    surface_.setVisible(false);  // frames are drawn only to be looked at
  }

  ~FlightTest() override {
    form_.reset();
    engine::gl::detach(kViewWindow);
    QDir::setCurrent(previousFolder_);
  }

  // Starts the program as its first paint does and holds its frame timer:
  // the test ticks it. The detailed world comes from a settings file that
  // holds the first start's preferences but for True Worlds.
  void start(WorldChoice choice = WorldChoice::kSmall) {
    ASSERT_TRUE(surface_.valid()) << surface_.error();
    if (choice == WorldChoice::kDetailed) {
      std::ofstream("Zentra.ini", std::ios::binary)
          << "0\r\n1\r\n0\r\n0\r\n1\r\n1\r\n0\r\n1000\r\n75\r\n90\r\n0\r\n"
             "20\r\n0\r\n";
    }
    radii_ = bodyRadii(choice == WorldChoice::kDetailed ? "Heliovex.wld"
                                                        : "Heliovexsmall.wld");
    app::Services services;
    services.backend = &engine_;
    std::mt19937 generator(20240917);
    services.random = [generator](int lo, int hi) mutable {
      return std::uniform_int_distribution<int>(lo, hi)(generator);
    };
    services.boxes = boxes_;
    services.launcher = std::make_shared<test::FakeLauncher>();
    services.terminate = [](int code) { FAIL() << "program ended: " << code; };
    form_ = std::make_unique<TForm1>(std::move(services));
    form_->FormPaint();
    ASSERT_TRUE(form_->EngineReady);
    form_->Timer2->stop();
    form_->Timerfact->stop();
  }

  TForm1& window() { return *form_; }

  void run(double seconds) {
    const int ticks = int(std::lround(seconds * kTicksPerSecond));
    for (int i = 0; i < ticks; ++i) tick();
  }

  void tick() {
    now_ += kTickSeconds;
    window().Timer2Timer();
  }

  void choose(int32_t item) { window().RGobj->setItemIndex(item); }

  // The selector's item that selects `body`.
  static int32_t itemOf(int32_t body) {
    for (int32_t item = view::kSunFactsItem; item < view::kObjectItemCount;
         ++item) {
      if (view::RGobjClick(item, ViewState{}).SelectedBody == body) return item;
    }
    return -1;
  }

  std::array<double, 3> cameraLocation() {
    std::array<double, 3> at{};
    STATE_camera_get_location(window().CameraHandle, &at[0], &at[1], &at[2]);
    return at;
  }

  std::array<double, 3> placeOf(int32_t body) {
    const BodyOrbit& orbit = window().model.orbitOf(body);
    return {std::nearbyint(orbit.X), std::nearbyint(orbit.Y),
            window().model.OrbitPlaneZ};
  }

  double radiusOf(int32_t body) {
    return radii_.at(std::string(kObjectNames[body]));
  }

  // The camera's distance from `body`'s centre in multiples of its radius.
  double clearanceFrom(int32_t body) {
    const auto camera = cameraLocation();
    const auto centre = placeOf(body);
    return std::hypot(camera[0] - centre[0], camera[1] - centre[1],
                      camera[2] - centre[2]) /
           radiusOf(body);
  }

  // The objects that a planet's shadow may fall on, or that pass before it:
  // its moons, and Saturn's ring.
  std::vector<int32_t> companionsOf(int32_t body) {
    std::vector<int32_t> companions;
    if (body == kSaturn) {
      companions.push_back(STATE_object_get_object_using_name("Satring"));
    }
    for (int32_t moon = 1; moon < kBodyCount; ++moon) {
      if (kCatalogue[moon].centre == body) {
        companions.push_back(window().model.objectOf(moon));
      }
    }
    return companions;
  }

  // The frame as it stands (no time passes): the body lit as the
  // presentation lit it, then evenly (its light removed; the next pass
  // lights it again), then left out. A planet's moons and ring stay out of
  // all three: neither they nor its shadow on them are its disc.
  Framing frameOf(int32_t body) {
    const int32_t camera = window().CameraHandle;
    const int32_t object = window().model.objectOf(body);
    const std::vector<int32_t> companions = companionsOf(body);
    for (int32_t companion : companions) STATE_object_disable(companion);
    surface_.setVisible(true);
    BodyFrames frames;
    const auto draw = [&] {
      EXPECT_NE(STATE_engine_render(kViewWindow, camera), 0);
      return surface_.readPixels();
    };
    frames.lit = draw();
    STATE_object_remove_light(object);
    frames.even = draw();
    STATE_object_disable(object);
    frames.without = draw();
    STATE_object_enable(object);
    for (int32_t companion : companions) STATE_object_enable(companion);
    surface_.setVisible(false);
    return discOf(frames);
  }

  // Selects `body`, lets 30 seconds pass and looks at the frame: the body
  // is in the view, at least a quarter of its disc sunlit, and the camera
  // clear of every body. Prints the figures: they are what the issue's
  // notes report.
  Framing expectSeenAndSunlitAfterThirtySeconds(int32_t body) {
    const std::string name(view::bodyInfo(body).Name);
    SCOPED_TRACE(name);
    choose(itemOf(body));
    EXPECT_EQ(window().view.SelectedBody, body);
    run(30);
    const Framing framing = frameOf(body);
    // The big Sun object is hidden by every orbit step (its glow stands for
    // it), so the camera may well stand inside its sphere.
    int32_t nearest = 1;
    for (int32_t other = 1; other < kBodyCount; ++other) {
      if (clearanceFrom(other) < clearanceFrom(nearest)) nearest = other;
    }
    std::printf(
        "%-10s centre offset %.3f  span %.3f  sunlit %.2f  at %.2f radii  "
        "nearest body %s at %.2f radii\n",
        name.c_str(), std::hypot(framing.offsetX, framing.offsetY),
        framing.span, framing.sunlitShare, clearanceFrom(body),
        std::string(view::bodyInfo(nearest).Name).c_str(),
        clearanceFrom(nearest));
    EXPECT_TRUE(framing.seen) << "not in the view";
    EXPECT_GE(framing.sunlitShare, 0.25) << "mostly its night side";
    EXPECT_GT(clearanceFrom(nearest), 1.0)
        << "inside " << view::bodyInfo(nearest).Name;
    return framing;
  }

  // ... and framed: at the centre of the view, the disc between a tenth and
  // seven tenths of the view's height.
  void expectFramedAfterThirtySeconds(int32_t body) {
    const Framing framing = expectSeenAndSunlitAfterThirtySeconds(body);
    if (!framing.seen) return;
    SCOPED_TRACE(view::bodyInfo(body).Name);
    EXPECT_LT(std::hypot(framing.offsetX, framing.offsetY), framing.span / 2)
        << "the view's centre is on the body";
    EXPECT_GE(framing.span, 0.10);
    EXPECT_LE(framing.span, 0.70);
  }

  // Draws the frame as it stands with and without Saturn's ring, lit
  // evenly so that its unlit face shows against the sky too.
  Outline ringOutline() {
    const int32_t camera = window().CameraHandle;
    const int32_t ring = STATE_object_get_object_using_name("Satring");
    EXPECT_NE(ring, 0);
    surface_.setVisible(true);
    STATE_object_remove_light(ring);
    EXPECT_NE(STATE_engine_render(kViewWindow, camera), 0);
    const std::vector<uint8_t> with = surface_.readPixels();
    STATE_object_disable(ring);
    EXPECT_NE(STATE_engine_render(kViewWindow, camera), 0);
    const std::vector<uint8_t> without = surface_.readPixels();
    STATE_object_enable(ring);
    surface_.setVisible(false);
    return outlineBetween(with, without);
  }

  // Saturn selected for 30 seconds: its ring open and whole in the view.
  void expectSaturnsRingOpenAndWhole() {
    choose(itemOf(kSaturn));
    run(30);
    const Outline ring = ringOutline();
    std::printf("Saturn's ring: major %.3f minor %.3f of the view's height\n",
                ring.major, ring.minor);
    ASSERT_TRUE(ring.seen) << "no ring in the view";
    EXPECT_FALSE(ring.touchesEdge) << "the ring runs off the view";
    EXPECT_GE(ring.minor, ring.major / 6) << "the ring is seen almost edge-on";
  }

  // Where the camera rests over the Sun after a flight from `from`.
  struct SunView {
    double offCentre;  // from right above the Sun's centre
    double height;     // above the orbital plane
    double lastMove;   // in the last second
  };
  SunView sunViewAfterFlightFrom(int32_t from) {
    choose(itemOf(from));
    run(30);
    choose(view::kSunFactsItem);
    EXPECT_EQ(window().view.SelectedBody, kSun);
    run(29);
    const auto before = cameraLocation();
    run(1);
    const auto camera = cameraLocation();
    const auto sun = placeOf(kSun);
    const SunView seen = {
        std::hypot(camera[0] - sun[0], camera[1] - sun[1]), camera[2] - sun[2],
        std::hypot(camera[0] - before[0], camera[1] - before[1],
                   camera[2] - before[2])};
    std::printf(
        "from %-8s the camera rests %.1f off the Sun's axis at "
        "height %.1f\n",
        std::string(view::bodyInfo(from).Name).c_str(), seen.offCentre,
        seen.height);
    return seen;
  }

  static constexpr std::array<const char*, kBodyCount> kObjectNames = {
      "bigsun", "mercury", "venus",   "tellus",    "mars",
      "moon",   "jupiter", "saturn",  "uranus",    "neptune",
      "pluto",  "iomoon",  "europa",  "ganymedes", "callisto",
      "rhea",   "titan",   "japetus", "triton",    "charon"};

  double now_ = 0;
  engine::gl::GlBackend engine_{[this] { return now_; }};
  engine::gl::HeadlessSurface surface_{kViewWidth, kViewHeight};
  std::shared_ptr<test::FakeBoxes> boxes_ = std::make_shared<test::FakeBoxes>();
  std::unique_ptr<TForm1> form_;

 private:
  QTemporaryDir folder_;
  QString previousFolder_;
  std::map<std::string, double> radii_;
};

// --- framing ---

// Each planet in turn, 30 seconds each, from where the start put the
// camera: the body at the centre of the view, the camera clear of every
// body, the disc between a tenth and seven tenths of the view's height.
TEST_F(FlightTest, EachPlanetIsFramedAfterThirtySeconds) {
  start();
  for (int32_t body : {7, 3, 9, 1, 10, 6, 2, 8, 4}) {
    expectFramedAfterThirtySeconds(body);
  }
}

// The same for every planet and moon: the camera comes near a moon past its
// planet's keep-clear distance, flies round the planet when it is in the
// way, and keeps up with a fast moon.
TEST_F(FlightTest, EachPlanetAndMoonIsFramedAfterThirtySeconds) {
  start();
  for (int32_t body :
       {7, 12, 3, 18, 1, 15, 9, 5, 13, 2, 17, 10, 6, 19, 4, 16, 8, 11, 14}) {
    expectFramedAfterThirtySeconds(body);
  }
}

// The detailed world alike, where the preferences' own handlers have run
// and the moons circle twice as fast: the camera rides along with each.
TEST_F(FlightTest, EachBodyOfTheDetailedWorldIsFramedAfterThirtySeconds) {
  start(WorldChoice::kDetailed);
  for (int32_t body :
       {7, 12, 3, 18, 1, 15, 9, 5, 13, 2, 17, 10, 6, 19, 4, 16, 8, 11, 14}) {
    expectFramedAfterThirtySeconds(body);
  }
}

// The sunlit share tells the day side from the night side: a body seen from
// straight behind, away from the Sun, shows next to none.
TEST_F(FlightTest, ABodySeenFromItsNightSideShowsNoSunlitPart) {
  start();
  choose(itemOf(kMars));
  run(30);
  const auto mars = placeOf(kMars);
  const auto sun = placeOf(kSun);
  const double away = std::hypot(mars[0] - sun[0], mars[1] - sun[1]);
  const double reach = 3 * radiusOf(kMars) / away;
  STATE_camera_set_location(window().CameraHandle,
                            mars[0] + (mars[0] - sun[0]) * reach,
                            mars[1] + (mars[1] - sun[1]) * reach, mars[2]);
  STATE_camera_point_at(window().CameraHandle, mars[0], mars[1], mars[2]);
  const Framing framing = frameOf(kMars);
  std::printf("Mars from its night side: sunlit %.2f\n", framing.sunlitShare);
  ASSERT_TRUE(framing.seen);
  EXPECT_LT(framing.sunlitShare, 0.05);
}

// --- Saturn's ring ---

// With Saturn selected the camera keeps clear of the ring as well as the
// globe: the tilted ring is seen open and whole, in either world.
TEST_F(FlightTest, SaturnsRingIsSeenOpenAndWhole) {
  start();
  expectSaturnsRingOpenAndWhole();
}

TEST_F(FlightTest, SaturnsRingIsSeenOpenAndWholeInTheDetailedWorld) {
  start(WorldChoice::kDetailed);
  expectSaturnsRingOpenAndWhole();
}

// Saturn chosen while the camera is at Rhea, within the ring's clearance:
// the camera backs out smoothly, never by more than a tenth of its distance
// from Saturn in one frame, and then sees the ring whole.
TEST_F(FlightTest, FromRheaTheCameraBacksOutSmoothlyToSeeSaturnsRing) {
  start();
  choose(itemOf(kRhea));
  run(30);
  choose(itemOf(kSaturn));
  const auto fromSaturn = [&] {
    const auto camera = cameraLocation();
    const auto saturn = placeOf(kSaturn);
    return std::array<double, 3>{camera[0] - saturn[0], camera[1] - saturn[1],
                                 camera[2] - saturn[2]};
  };
  auto before = fromSaturn();
  double largestStep = 0;
  for (int frame = 0; frame < 5 * kTicksPerSecond; ++frame) {
    tick();
    const auto now = fromSaturn();
    largestStep = std::max(
        largestStep,
        std::hypot(now[0] - before[0], now[1] - before[1], now[2] - before[2]) /
            std::hypot(before[0], before[1], before[2]));
    before = now;
  }
  std::printf("from Rhea to Saturn: largest step %.3f of the distance\n",
              largestStep);
  EXPECT_LE(largestStep, 0.1);
  expectSaturnsRingOpenAndWhole();
}

// --- the Sun ---

constexpr int32_t kFlightsToTheSun[] = {1, 3, 6, 9};

// With "SUN (facts)" the camera comes to rest right above the Sun, looking
// straight down at it, from wherever it was.
TEST_F(FlightTest, TheCameraComesToRestRightAboveTheSun) {
  start();
  for (int32_t from : kFlightsToTheSun) {
    SCOPED_TRACE(view::bodyInfo(from).Name);
    const SunView seen = sunViewAfterFlightFrom(from);
    EXPECT_LT(seen.offCentre, 10);
    EXPECT_GT(seen.height, 0);
    EXPECT_LT(seen.lastMove, 1);
  }
}

// ... at the Sun's viewing height, from near and far alike.
TEST_F(FlightTest, TheSunIsViewedFromItsViewingHeight) {
  start();
  for (int32_t from : kFlightsToTheSun) {
    SCOPED_TRACE(view::bodyInfo(from).Name);
    EXPECT_NEAR(sunViewAfterFlightFrom(from).height, 50000, 500);
  }
}

// --- the tour ---

// In the ALL mode the tour visits Mercury to Triton in order and comes back
// to Mercury; no body holds it longer than 60 seconds, the biggest planet
// neither: the camera rests near enough its centre for the tour to move on.
TEST_F(FlightTest, TheTourVisitsMercuryToTritonInOrder) {
  constexpr int kLongestHold = 60 * kTicksPerSecond;
  start();
  choose(view::kAllItem);
  ASSERT_EQ(window().view.SelectedBody, 1);
  std::vector<int32_t> visited = {1};
  int held = 0;
  while (visited.size() < 19 && held <= kLongestHold) {
    tick();
    ++held;
    if (window().view.SelectedBody != visited.back()) {
      std::printf("%-10s held the tour %.1f s\n",
                  std::string(view::bodyInfo(visited.back()).Name).c_str(),
                  held / double(kTicksPerSecond));
      visited.push_back(window().view.SelectedBody);
      held = 0;
    }
  }
  EXPECT_LE(held, kLongestHold)
      << view::bodyInfo(visited.back()).Name << " held the tour";
  std::vector<int32_t> expected;
  for (int32_t body = 1; body <= 18; ++body) expected.push_back(body);
  expected.push_back(1);
  EXPECT_EQ(visited, expected);
}

}  // namespace
