// SPDX-License-Identifier: GPL-2.0-or-later
#include "model/model_reset.h"

#include <string>
#include <utility>
#include <vector>

#include "model/catalogue.h"
#include "tests/model/model_fixture.h"

namespace model_test {
namespace {

using ModelResetTest = ModelTest;

// The two controls go in as speed 1000 and rotation 20. Here the spin is a tenth of the rotation,
// 20 giving 2, while speed 1000 gives an orbit base of -1, the minus sign setting the direction of
// travel.
TEST_F(ModelResetTest, SetsTheModelWideValuesFromTheControls) {
  setModelWideValues(model, 1000, 20);
  EXPECT_EQ(model.OrbitScale, 75);
  EXPECT_EQ(model.OrbitPlaneZ, 1000000);
  EXPECT_EQ(model.BodyMax, 19);
  EXPECT_EQ(model.BodySizeScale, 4450);
  EXPECT_DOUBLE_EQ(model.OrbitSpeedBase, -1);
  EXPECT_DOUBLE_EQ(model.SpinSpeed, 2);
  // This step only fills the model. An engine call made here would also come ahead of the camera
  // placement that opens the full reset's log.
  EXPECT_TRUE(engine.log().empty());
}

// The fixture's resetModel is not used here, because it would draw from its own source and the
// script would not see those requests.
TEST_F(ModelResetTest, DrawsPhasesInStorageOrderThenTheSunsRadii) {
  setModelWideValues(model, 1000, 20);
  std::vector<int> answers;
  // Entry 0 is answered 1, entry 1 is answered 2 and so on, so no two entries share a Phase and a
  // draw made out of storage order lands a wrong number in some entry.
  for (int entry = 0; entry < kBodyCount; ++entry) answers.push_back(entry + 1);
  answers.push_back(1);  // the Sun's RadiusX
  answers.push_back(0);  // the Sun's RadiusY
  // The source keeps a pointer to this object, so it has to outlive the call that draws from it.
  ScriptedRandom random(answers);
  fillOrbits(model, random.source());

  // Comparing the whole list checks the ranges, their order and their count at once: 20 phase
  // draws and then 2 radius draws, 22 in all. A missing or extra draw fails even if the stored
  // values happen to be right.
  std::vector<std::pair<int, int>> expected(kBodyCount, {1, 300});
  expected.insert(expected.end(), {{0, 1}, {0, 1}});
  EXPECT_EQ(random.requests, expected);
  // The loop stops short of the last entry, the Sun's, whose Phase does not keep the number drawn
  // for it.
  for (int entry = 0; entry < kBodyCount - 1; ++entry) {
    EXPECT_EQ(model.Orbits[entry].Phase, entry + 1) << "entry " << entry;
  }
  const BodyOrbit& sun = model.Orbits[19];
  // The script answers 20 for this entry, and the Sun still ends at 0. The draw itself must stay,
  // since without it the two radius draws would take the wrong answers.
  EXPECT_EQ(sun.Phase, 0);
  EXPECT_EQ(sun.X, 1024);
  EXPECT_EQ(sun.Y, 768);
  // The two radii get different answers, 1 and 0, so drawing them in the wrong order shows.
  EXPECT_EQ(sun.RadiusX, 1);
  EXPECT_EQ(sun.RadiusY, 0);
  // A step advances the angle by a hundredth of Speed, so 0 keeps the Sun's angle where it is.
  EXPECT_EQ(sun.Speed, 0);
  EXPECT_TRUE(engine.log().empty());
}

TEST_F(ModelResetTest, GivesSpeedsFromTheResetTableAndSizesFromTheScale) {
  struct Case {
    int body;
    double speed;
    double size;
  };
  // Sizes are written as a ratio to Tellus times the scale of 4450, so the Moon's is 0.27 * 4450 =
  // 1201.5. Triton and Charon have the same size and opposite speeds, 1 and -1, so a lost sign
  // shows on one of them.
  const Case cases[] = {
      {kSun, 0, 109.16 * 4450},      {kMercury, -4.14, 0.38 * 4450},
      {kTellus, -0.99, 4450},        {kMoon, -13.51, 0.27 * 4450},
      {kPluto, -0.003, 0.18 * 4450}, {kIo, -2, 0.14 * 4450},
      {kRhea, -1.5, 0.05997 * 4450}, {kJapetus, -0.5, 0.0564 * 4450},
      {kTriton, 1, 0.125 * 4450},    {kCharon, -1, 0.125 * 4450},
  };
  resetModel();
  for (const Case& c : cases) {
    SCOPED_TRACE(kCatalogue[c.body].name);
    EXPECT_DOUBLE_EQ(model.orbitOf(c.body).Speed, c.speed);
    EXPECT_DOUBLE_EQ(model.orbitOf(c.body).Size, c.size);
  }
  // Tellus is the unit of the size ratios, so its size must equal the scale exactly, with no
  // rounding allowed.
  EXPECT_EQ(model.orbitOf(kTellus).Size, model.BodySizeScale);
}

TEST_F(ModelResetTest, KeepsEachFetchedHandleInItsSlot) {
  // The position in this list is the slot number. The Moon has slot 4 among the planets, not a
  // place in the moon list, and the Sun's object closes the list in slot 10.
  const char* planetNames[] = {"mercury", "venus",   "tellus", "mars",
                               "moon",    "jupiter", "saturn", "uranus",
                               "neptune", "pluto",   "bigsun"};
  const char* moonNames[] = {"iomoon",   "europa", "ganymedes",
                             "callisto", "rhea",   "titan",
                             "japetus",  "triton", "charon"};
  // Hand out the handles in an order of our own, so a slot that takes the
  // wrong name's handle shows.
  for (int k = 8; k >= 0; --k) engine.handleOf(moonNames[k]);
  // Counting on from the moons, charon holds 1, iomoon 9, bigsun 10 and mercury 20, the reverse of
  // the fetch order within each list.
  for (int k = 10; k >= 0; --k) engine.handleOf(planetNames[k]);
  fetchBodyObjects(model);
  for (int k = 0; k < 11; ++k) {
    EXPECT_EQ(model.PlanetObjects[k], engine.handleOf(planetNames[k]))
        << planetNames[k];
  }
  for (int k = 0; k < 9; ++k) {
    EXPECT_EQ(model.MoonObjects[k], engine.handleOf(moonNames[k]))
        << moonNames[k];
  }
  // The slots were checked by position above. This checks the way from a catalogue number to its
  // slot, for all 20 bodies and across both arrays.
  for (int body = 0; body < kBodyCount; ++body) {
    EXPECT_EQ(model.objectOf(body),
              engine.handleOf(kCatalogue[body].objectName))
        << kCatalogue[body].name;
  }
}

// Handles as first asked for: the camera 7 (after six other names), the
// bodies 8..27 in fetch order, the ring 28, the cloud shells 29..31.
TEST_F(ModelResetTest, MakesTheEngineCallsOfTheResetInOrder) {
  // With these names taken first the camera is not handle 1, so a reset that ignored the handle it
  // is given would show in the first two calls.
  for (int k = 0; k < 6; ++k) engine.handleOf("unused" + std::to_string(k));
  const int32_t camera = engine.handleOf("camera");
  // The expected text below has the handles written in, so the test stops here if the numbering is
  // off.
  ASSERT_EQ(camera, 7);
  // The draws do not reach the log, because the reset places no body; any source would give the
  // same calls.
  resetModelState(model, {1000, 20, camera}, [](int lo, int) { return lo; });
  // The list has 108 calls: 2 for the camera, 20 fetches, 20 tilts and 23 spins, each tilt and
  // spin preceded by its own lookup. "Mercury" gets the 8 that "mercury" was given, so the
  // recorder must match names without regard to case. The Sun's object, 18, is fetched but neither
  // tilted nor spun. The bodies spin at -2, the negated spin speed, while the ring and the cloud
  // shells take fixed arguments of their own.
  EXPECT_TRUE(test::logMatches(engine.log(), test::lines(R"(
      STATE_camera_set_location(7,1024,768,1010000)
      STATE_camera_rotate_y(7,23,2)
      STATE_object_get_object_using_name("mercury")
      STATE_object_get_object_using_name("venus")
      STATE_object_get_object_using_name("tellus")
      STATE_object_get_object_using_name("mars")
      STATE_object_get_object_using_name("moon")
      STATE_object_get_object_using_name("jupiter")
      STATE_object_get_object_using_name("saturn")
      STATE_object_get_object_using_name("uranus")
      STATE_object_get_object_using_name("neptune")
      STATE_object_get_object_using_name("pluto")
      STATE_object_get_object_using_name("bigsun")
      STATE_object_get_object_using_name("iomoon")
      STATE_object_get_object_using_name("europa")
      STATE_object_get_object_using_name("ganymedes")
      STATE_object_get_object_using_name("callisto")
      STATE_object_get_object_using_name("rhea")
      STATE_object_get_object_using_name("titan")
      STATE_object_get_object_using_name("japetus")
      STATE_object_get_object_using_name("triton")
      STATE_object_get_object_using_name("charon")
      STATE_object_get_object_using_name("Satring")
      STATE_object_rotate_y(28,0,1)
      STATE_object_get_object_using_name("Mercury")
      STATE_object_rotate_y(8,90,1)
      STATE_object_get_object_using_name("Venus")
      STATE_object_rotate_y(9,90,1)
      STATE_object_get_object_using_name("tellus")
      STATE_object_rotate_y(10,67,1)
      STATE_object_get_object_using_name("Mars")
      STATE_object_rotate_y(11,66,1)
      STATE_object_get_object_using_name("Jupiter")
      STATE_object_rotate_y(13,87,1)
      STATE_object_get_object_using_name("Saturn")
      STATE_object_rotate_y(14,90,1)
      STATE_object_get_object_using_name("Moon")
      STATE_object_rotate_y(12,90,1)
      STATE_object_get_object_using_name("neptune")
      STATE_object_rotate_y(16,90,1)
      STATE_object_get_object_using_name("Uranus")
      STATE_object_rotate_y(15,-8,1)
      STATE_object_get_object_using_name("Pluto")
      STATE_object_rotate_y(17,90,1)
      STATE_object_get_object_using_name("rhea")
      STATE_object_rotate_y(23,90,1)
      STATE_object_get_object_using_name("callisto")
      STATE_object_rotate_y(22,90,1)
      STATE_object_get_object_using_name("iomoon")
      STATE_object_rotate_y(19,90,1)
      STATE_object_get_object_using_name("ganymedes")
      STATE_object_rotate_y(21,90,1)
      STATE_object_get_object_using_name("europa")
      STATE_object_rotate_y(20,90,1)
      STATE_object_get_object_using_name("triton")
      STATE_object_rotate_y(26,90,1)
      STATE_object_get_object_using_name("charon")
      STATE_object_rotate_y(27,90,1)
      STATE_object_get_object_using_name("titan")
      STATE_object_rotate_y(24,90,1)
      STATE_object_get_object_using_name("japetus")
      STATE_object_rotate_y(25,90,1)
      STATE_object_get_object_using_name("TellusCloud")
      STATE_object_set_physics_rotation(29,1,-0.1,0.1,2)
      STATE_object_get_object_using_name("VenusCloud")
      STATE_object_set_physics_rotation(30,1,-0.1,0.1,2)
      STATE_object_get_object_using_name("MarsCloud")
      STATE_object_set_physics_rotation(31,1,-0.1,0.1,2)
      STATE_object_get_object_using_name("Satring")
      STATE_object_set_physics_rotation(28,1,0,0,2)
      STATE_object_get_object_using_name("Mercury")
      STATE_object_set_physics_rotation(8,1,-2,0,0)
      STATE_object_get_object_using_name("Venus")
      STATE_object_set_physics_rotation(9,1,-2,0,0)
      STATE_object_get_object_using_name("tellus")
      STATE_object_set_physics_rotation(10,1,-2,0,0)
      STATE_object_get_object_using_name("Mars")
      STATE_object_set_physics_rotation(11,1,-2,0,0)
      STATE_object_get_object_using_name("Jupiter")
      STATE_object_set_physics_rotation(13,1,-2,0,0)
      STATE_object_get_object_using_name("Saturn")
      STATE_object_set_physics_rotation(14,1,-2,0,0)
      STATE_object_get_object_using_name("neptune")
      STATE_object_set_physics_rotation(16,1,-2,0,0)
      STATE_object_get_object_using_name("Pluto")
      STATE_object_set_physics_rotation(17,1,-2,0,0)
      STATE_object_get_object_using_name("Uranus")
      STATE_object_set_physics_rotation(15,1,-2,0,0)
      STATE_object_get_object_using_name("moon")
      STATE_object_set_physics_rotation(12,1,-2,0,0)
      STATE_object_get_object_using_name("iomoon")
      STATE_object_set_physics_rotation(19,1,-2,0,0)
      STATE_object_get_object_using_name("europa")
      STATE_object_set_physics_rotation(20,1,-2,0,0)
      STATE_object_get_object_using_name("ganymedes")
      STATE_object_set_physics_rotation(21,1,-2,0,0)
      STATE_object_get_object_using_name("callisto")
      STATE_object_set_physics_rotation(22,1,-2,0,0)
      STATE_object_get_object_using_name("rhea")
      STATE_object_set_physics_rotation(23,1,-2,0,0)
      STATE_object_get_object_using_name("titan")
      STATE_object_set_physics_rotation(24,1,-2,0,0)
      STATE_object_get_object_using_name("japetus")
      STATE_object_set_physics_rotation(25,1,-2,0,0)
      STATE_object_get_object_using_name("triton")
      STATE_object_set_physics_rotation(26,1,-2,0,0)
      STATE_object_get_object_using_name("charon")
      STATE_object_set_physics_rotation(27,1,-2,0,0)
  )")));
}

}  // namespace
}  // namespace model_test
