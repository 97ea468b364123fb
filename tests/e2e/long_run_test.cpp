// SPDX-License-Identifier: GPL-2.0-or-later
// A day of the program on simulated time: the window and the real engine
// on the small world, 864,000 frame ticks of 0.1 s at the fastest orbit
// speed with the tour on. The engine moves its cameras and spins by the
// injected clock on every render, as in the program; no frame is drawn (no
// surface is attached, so a render moves the scene and reports done). On
// every tick: the model's values stay finite and do not grow, Phase stays
// within a turn, the camera stays outside every body shown; after the
// first minute neither the engine's tracks and objects nor the heap grow.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <array>
#include <cmath>
#include <numbers>
#include <set>
#include <vector>

#include "app/form.h"
#include "engine/gl/gl_backend.h"
#include "engine/state3d.h"
#include "ui/track_bar.h"
#include "world/catalogue.h"

// AddressSanitizer, as GCC and clang tell it.
#if defined(__SANITIZE_ADDRESS__)
#define HELIOVEX_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HELIOVEX_ASAN 1
#endif
#endif

#ifdef HELIOVEX_ASAN
// The heap in use under AddressSanitizer, from its runtime (whose header
// GCC does not install).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>  // mallinfo2: the heap in use
#endif

namespace {

constexpr int kTicks = 864'000;    // 24 hours of 0.1 s ticks
constexpr int kFirstMinute = 600;  // ticks
constexpr double kTick = 0.1;      // seconds
constexpr int kBodies = 20;
constexpr int kSunBody = 0;

std::size_t liveHeapBytes() {
#ifdef HELIOVEX_ASAN
  return __sanitizer_get_current_allocated_bytes();
#else
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
#endif
}

struct Point {
  double x = 0, y = 0, z = 0;
};

double distance(Point a, Point b) {
  return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z);
}

// The real engine, watched: where the program puts each object, which are
// shown, and the tracks and objects it is handed.
class WatchedEngine : public engine::gl::GlBackend {
 public:
  using GlBackend::GlBackend;

  void objectSetLocation(int32_t object, double x, double y,
                         double z) override {
    at(object).place = {x, y, z};
    GlBackend::objectSetLocation(object, x, y, z);
  }
  void objectEnable(int32_t object) override {
    at(object).shown = true;
    GlBackend::objectEnable(object);
  }
  void objectDisable(int32_t object) override {
    at(object).shown = false;
    GlBackend::objectDisable(object);
  }
  int32_t objectGetObjectUsingName(const char* name) override {
    const int32_t object = GlBackend::objectGetObjectUsingName(name);
    objectsHandedOut.insert(object);
    return object;
  }
  void trackDeleteAll() override {
    liveTracks = 0;
    GlBackend::trackDeleteAll();
  }
  int32_t trackCreate(const char* name, int32_t flags, double* points,
                      int32_t count) override {
    ++liveTracks;
    return GlBackend::trackCreate(name, flags, points, count);
  }

  struct Object {
    Point place;
    bool shown = true;
  };
  Object& at(int32_t handle) {
    if (handle >= int32_t(objects.size())) objects.resize(handle + 1);
    return objects[std::max(handle, 0)];
  }

  std::vector<Object> objects;
  std::set<int32_t> objectsHandedOut;
  int liveTracks = 0;  // created since the last delete
};

class AnswerEveryBox : public app::MessageBoxes {
 public:
  app::BoxAnswer show(const app::MessageBoxRequest&, QWidget*) override {
    return app::BoxAnswer::Ok;
  }
};

class LongRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    for (const char* name : {"Heliovexsmall.wld", "Bitmaps"}) {
      ASSERT_TRUE(QFile::link(QString(HELIOVEX_E2E_RUNTIME_DIR) + "/" + name,
                              folder.filePath(name)));
    }
    // The tour (ALL), the fastest orbit speed, the small world; the rest as
    // the program starts.
    QFile settings(folder.filePath("Zentra.ini"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write(
        "0\r\n1\r\n0\r\n0\r\n1\r\n1\r\n0\r\n10000\r\n75\r\n90\r\n1\r\n20\r\n"
        "0\r\n");
    settings.close();
    previousFolder = QDir::currentPath();
    QDir::setCurrent(folder.path());

    app::Services services;
    services.backend = &engine;
    services.boxes = std::make_shared<AnswerEveryBox>();
    services.terminate = [](int code) {
      FAIL() << "the program ended: " << code;
    };
    form = std::make_unique<TForm1>(std::move(services));
    form->FormPaint();  // starts the engine and resets the model
    ASSERT_TRUE(form->EngineReady);
  }

  void TearDown() override {
    form.reset();
    QDir::setCurrent(previousFolder);
  }

  Point camera() {
    Point p;
    STATE_camera_get_location(form->CameraHandle, &p.x, &p.y, &p.z);
    return p;
  }

  double now = 1000;
  WatchedEngine engine{[this] { return now; }};
  QTemporaryDir folder;
  QString previousFolder;
  std::unique_ptr<TForm1> form;
};

// The first failure of each kind is enough; a day of ticks would repeat it.
#define CHECK_EACH_TICK(condition, tick)                  \
  if (!(condition)) {                                     \
    ADD_FAILURE() << #condition << " at tick " << (tick); \
    return;                                               \
  }

TEST_F(LongRunTest, ADayAtTheFastestSpeedWithTheTourStaysSoundAndDoesNotGrow) {
  const ModelState& model = form->model;
  ASSERT_EQ(form->TrackSpeed->position(), 10000);
  ASSERT_TRUE(form->view.AllSelected);
  const double speedBase = model.OrbitSpeedBase;
  std::array<double, kBodies> radius{};  // as the first step sets them

  std::size_t heapAfterFirstMinute = 0;
  std::set<int32_t> objectsInFirstMinute;
  std::set<int32_t> bodiesToured;
  for (int tick = 1; tick <= kTicks; ++tick) {
    now += kTick;
    form->Timer2Timer();

    for (int body = 1; body < kBodies; ++body) {
      const BodyOrbit& orbit = model.orbitOf(body);
      CHECK_EACH_TICK(std::isfinite(orbit.X) && std::isfinite(orbit.Y) &&
                          std::isfinite(orbit.Phase),
                      tick);
      CHECK_EACH_TICK(std::abs(orbit.Phase) <= 2 * std::numbers::pi, tick);
      if (tick == 1) radius[body] = orbit.RadiusX;
      CHECK_EACH_TICK(
          orbit.RadiusX == radius[body] && orbit.RadiusY == radius[body], tick);
    }
    CHECK_EACH_TICK(model.OrbitSpeedBase == speedBase, tick);
    CHECK_EACH_TICK(form->view.DwellTime <= 4010 && form->view.TourTicks <= 101,
                    tick);

    const Point at = camera();
    CHECK_EACH_TICK(
        std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z),
        tick);
    // The hidden Sun is the one body the camera may stand in (it starts
    // above the Sun's centre).
    for (int body = 1; body < kBodies; ++body) {
      const WatchedEngine::Object& object = engine.at(model.objectOf(body));
      if (!object.shown) continue;
      // The body's own sphere: the camera keeps 2.5 times its radius clear
      // and may come to rest on that keep-clear sphere.
      const double bodyRadius =
          world::kRadiusPerSize * model.orbitOf(body).Size;
      CHECK_EACH_TICK(distance(at, object.place) > bodyRadius, tick);
    }
    CHECK_EACH_TICK(engine.liveTracks <= 1, tick);
    bodiesToured.insert(form->view.SelectedBody);

    if (tick == kFirstMinute) {
      heapAfterFirstMinute = liveHeapBytes();
      objectsInFirstMinute = engine.objectsHandedOut;
    }
  }

  // The tour visits Mercury to Triton.
  EXPECT_EQ(bodiesToured.size(), 18u);
  EXPECT_FALSE(bodiesToured.count(kSunBody));
  EXPECT_EQ(engine.objectsHandedOut, objectsInFirstMinute);
  const std::size_t heapAtEnd = liveHeapBytes();
  EXPECT_LT(heapAtEnd, heapAfterFirstMinute + (1u << 20))
      << "the heap grew from " << heapAfterFirstMinute << " to " << heapAtEnd
      << " bytes";
}

}  // namespace
