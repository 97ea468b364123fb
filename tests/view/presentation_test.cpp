// SPDX-License-Identifier: GPL-2.0-or-later
// The presentation of the selected body: objects shown, lights aimed, and
// the info box, for every body and every option that changes a call.
#include "view/presentation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "tests/support/recording_backend.h"
#include "tests/view/view_test_support.h"
#include "view/descriptions.h"

namespace {

using test::lines;
using test::logMatches;

// Records what the window's info box was told, and after how many engine
// calls.
class RecordingInfoBox : public view::InfoBox {
 public:
  // Holds a reference, not a copy, so the recorder must outlive this box, and each entry reads the
  // log's length at the moment of the call.
  explicit RecordingInfoBox(const test::RecordingBackend& engine)
      : engine_(engine) {}
  // The suffix is the number of engine lines logged so far, which lets a test check where a call
  // to the box falls among the engine calls, though the two are recorded apart. "after 0" means
  // before the first engine call.
  void hidePicturesExcept(const view::BodyInfo& info) override {
    calls.push_back("hide all but " + std::string(info.Picture) + " after " +
                    std::to_string(engine_.log().size()));
  }
  void show(const view::BodyInfo& info) override {
    calls.push_back("show " + std::string(info.Picture) + " after " +
                    std::to_string(engine_.log().size()));
    // Keeps the address of the caller's BodyInfo, so the referenced object has to stay alive for
    // as long as a test reads it.
    shown = &info;
  }
  std::vector<std::string> calls;
  // Null until the first show, so tests assert on it before reading through it.
  const view::BodyInfo* shown = nullptr;

 private:
  const test::RecordingBackend& engine_;
};

class PresentationTest : public viewtest::EngineTest {
 protected:
  // Runs one presentation on fresh records. Clearing the log first makes positions in it, and the
  // counts in the info box's entries, start from zero even when a test presents several bodies in
  // a row.
  void present(int32_t body, view::PresentationInputs inputs) {
    recorder.clearLog();
    infoBox.calls.clear();
    view::PresentSelection(body, model, inputs, infoBox);
  }
  // The log after the lights are switched off and the whole system is
  // shown or hidden (10 + 27 lines).
  std::vector<std::string> selectionPart() const {
    // The 10 lines are a lookup and a switch for each of five lights. The 27 are 23 objects plus a
    // name lookup for the ring and the three clouds. With a shorter log the start is clamped to
    // the end, so the result is empty instead of an invalid range.
    const auto& log = recorder.log();
    return {log.begin() + std::min<size_t>(37, log.size()), log.end()};
  }

  // Built from the base class's recorder, which is constructed before this member.
  RecordingInfoBox infoBox{recorder};
};

// The two option items count "On" as 0 and "Off" as 1, while LightsOn is a flag with 1 for on. So
// this hides the whole system first, then shows the clouds and aims the lights.
constexpr view::PresentationInputs kObjectsOffAtmosOnLightsOn = {
    .ObjectsVisibleItem = 1, .AtmosItem = 0, .LightsOn = 1};

// --- whole logs of chosen cases ---

TEST_F(PresentationTest, LightsOffAndSystemHiddenComeFirst) {
  // Mercury has no cloud, moon or ring, so its selection part is the shortest for a body other
  // than the Sun: show it, then take its light away.
  present(1, {.ObjectsVisibleItem = 1, .AtmosItem = 1, .LightsOn = 0});
  const std::vector<std::string> head(recorder.log().begin(),
                                      recorder.log().begin() + 37);
  EXPECT_TRUE(logMatches(head, viewtest::lightsOffAndSystemHidden()));
  EXPECT_TRUE(logMatches(selectionPart(), lines(R"(
    STATE_object_enable(1)
    STATE_object_remove_light(1)
  )")));
}

TEST_F(PresentationTest, AllObjectsVisibleShowsEverythingButTheBigSun) {
  present(1, {.ObjectsVisibleItem = 0, .AtmosItem = 1, .LightsOn = 0});
  const auto enabled = recorder.callsTo("STATE_object_enable");
  EXPECT_TRUE(recorder.callsTo("STATE_object_disable").empty());
  // 19 bodies, the ring, three clouds, then Mercury once more as selected.
  ASSERT_EQ(enabled.size(), 24u);
  // bigsun holds handle 11 between the planets and the moons, so from there on a handle is one
  // more than its body number: Titan is body 16 with handle 17.
  for (const auto& line : enabled) {
    EXPECT_NE(line, "STATE_object_enable(11)") << "bigsun stays untouched";
  }
}

// Handles here are 3 for tellus, 5 for moon, 21 to 23 for the first three lights and 27 for the
// cloud. A second argument of 0 to STATE_light_disable switches the light on. The 39 in the info
// box's entry is the 37 opening lines plus the two enables of the group.
TEST_F(PresentationTest, MoonWithAtmosphereAndLightLightsCloudPlanetAndMoon) {
  present(5, kObjectsOffAtmosOnLightsOn);
  EXPECT_TRUE(logMatches(selectionPart(), lines(R"(
    STATE_object_enable(3)
    STATE_object_enable(5)
    STATE_object_get_object_using_name("TellusCloud")
    STATE_object_enable(27)
    STATE_light_get_using_name("NewLight3")
    STATE_light_disable(23,0)
    STATE_light_get_using_name("NewLight3")
    STATE_object_get_object_using_name("TellusCloud")
    STATE_light_set_entity_to_light(23,27)
    STATE_light_get_using_name("NewLight1")
    STATE_light_disable(21,0)
    STATE_light_get_using_name("NewLight2")
    STATE_light_disable(22,0)
    STATE_light_get_using_name("NewLight1")
    STATE_light_set_entity_to_light(21,3)
    STATE_light_get_using_name("NewLight2")
    STATE_light_set_entity_to_light(22,5)
  )")));
  // The info box is cleared before the first engine call and filled once
  // the body's group is shown.
  EXPECT_EQ(infoBox.calls,
            (std::vector<std::string>{"hide all but Moon after 0",
                                      "show Moon after 39"}));
}

// Order counts as well as content: selecting Saturn shows the ring after the moons, while
// selecting a moon looks the ring up and shows it first.
TEST_F(PresentationTest, SaturnLightsItsRingItsMoonsDoNot) {
  present(7, kObjectsOffAtmosOnLightsOn);
  EXPECT_TRUE(logMatches(selectionPart(), lines(R"(
    STATE_object_enable(7)
    STATE_object_enable(16)
    STATE_object_enable(17)
    STATE_object_enable(18)
    STATE_object_get_object_using_name("Satring")
    STATE_object_enable(26)
    STATE_light_get_using_name("NewLight1")
    STATE_light_disable(21,0)
    STATE_light_get_using_name("NewLight2")
    STATE_light_disable(22,0)
    STATE_light_get_using_name("NewLight1")
    STATE_light_set_entity_to_light(21,7)
    STATE_light_get_using_name("NewLight2")
    STATE_object_get_object_using_name("Satring")
    STATE_light_set_entity_to_light(22,26)
  )")));
  // Titan is body 16 but handle 17. The light is taken from Saturn (7) and Titan (17), and the
  // ring keeps its own because it is the second lit object only when Saturn itself is selected.
  present(16, {.ObjectsVisibleItem = 1, .AtmosItem = 0, .LightsOn = 0});
  EXPECT_TRUE(logMatches(selectionPart(), lines(R"(
    STATE_object_get_object_using_name("Satring")
    STATE_object_enable(26)
    STATE_object_enable(7)
    STATE_object_enable(16)
    STATE_object_enable(17)
    STATE_object_enable(18)
    STATE_object_remove_light(7)
    STATE_object_remove_light(17)
  )")));
}

// With the lights on, NewLight1 is switched on and aimed at 0, which is none of the handles 1 to
// 20 held by the body objects. No enable follows the opening part, as the Sun's group is empty.
TEST_F(PresentationTest, SunEnablesNothingAndLightsNothingInParticular) {
  present(kSun, kObjectsOffAtmosOnLightsOn);
  EXPECT_TRUE(logMatches(selectionPart(), lines(R"(
    STATE_light_get_using_name("NewLight1")
    STATE_light_disable(21,0)
    STATE_light_get_using_name("NewLight1")
    STATE_light_set_entity_to_light(21,0)
  )")));
  // Without Light and Shadow every body object loses its light, bigsun too.
  present(kSun, {.ObjectsVisibleItem = 1, .AtmosItem = 0, .LightsOn = 0});
  // Handles 1 to 20 are the 19 bodies other than the Sun plus bigsun at 11, expected in rising
  // order.
  std::vector<std::string> expected;
  for (int handle = 1; handle <= 20; ++handle) {
    expected.push_back("STATE_object_remove_light(" + std::to_string(handle) +
                       ")");
  }
  EXPECT_TRUE(logMatches(selectionPart(), expected));
}

// --- every body with every option ---

// What the scene holds for one body's selection, by engine names;
// "Satring" and the clouds are looked up by name at every use, the bodies
// are not.
struct BodyScene {
  int32_t body;
  // Compared exactly, so the mixed case of these names matters: "mercury" but "Venus".
  const char* picture;
  const char* name;
  // Objects in the order they are enabled. The order is part of the expectation, which is why
  // Saturn's row ends with "Satring" and its moons' rows begin with it.
  std::vector<std::string> group;
  // Null for a body without a cloud. The Moon's row names its planet's cloud.
  const char* cloud;
  // The target of NewLight1: the planet, also when one of its moons is selected. Null for the Sun.
  const char* firstLit;
  // The target of NewLight2, or null when that light stays off. Jupiter has none in spite of its
  // moons, while each of those moons is the second target in its own row.
  const char* secondLit;
};

// One row per body, in body order. The Sun's row serves the info box checks and the lights test;
// its engine calls are spelled out in a test of their own.
const std::vector<BodyScene> kScenes = {
    {0, "sun", "Sun", {}, nullptr, nullptr, nullptr},
    {1, "mercury", "Mercury", {"mercury"}, nullptr, "mercury", nullptr},
    {2, "Venus", "Venus", {"venus"}, "VenusCloud", "venus", nullptr},
    {3,
     "tellus",
     "Tellus",
     {"tellus", "moon"},
     "TellusCloud",
     "tellus",
     "moon"},
    {4, "Mars", "Mars", {"mars"}, "MarsCloud", "mars", nullptr},
    {5, "Moon", "Moon", {"tellus", "moon"}, "TellusCloud", "tellus", "moon"},
    {6,
     "Jupiter",
     "Jupiter",
     {"jupiter", "iomoon", "europa", "ganymedes", "callisto"},
     nullptr,
     "jupiter",
     nullptr},
    {7,
     "Saturn",
     "Saturn",
     {"saturn", "rhea", "titan", "japetus", "Satring"},
     nullptr,
     "saturn",
     "Satring"},
    {8, "Uranus", "Uranus", {"uranus"}, nullptr, "uranus", nullptr},
    {9,
     "Neptune",
     "Neptune",
     {"neptune", "triton"},
     nullptr,
     "neptune",
     "triton"},
    {10, "Pluto", "Pluto", {"pluto", "charon"}, nullptr, "pluto", "charon"},
    {11,
     "io",
     "Io",
     {"jupiter", "iomoon", "europa", "ganymedes", "callisto"},
     nullptr,
     "jupiter",
     "iomoon"},
    {12,
     "europa",
     "Europa",
     {"jupiter", "iomoon", "europa", "ganymedes", "callisto"},
     nullptr,
     "jupiter",
     "europa"},
    {13,
     "ganymedes",
     "Ganymedes",
     {"jupiter", "iomoon", "europa", "ganymedes", "callisto"},
     nullptr,
     "jupiter",
     "ganymedes"},
    {14,
     "callisto",
     "Callisto",
     {"jupiter", "iomoon", "europa", "ganymedes", "callisto"},
     nullptr,
     "jupiter",
     "callisto"},
    {15,
     "rhea",
     "Rhea",
     {"Satring", "saturn", "rhea", "titan", "japetus"},
     nullptr,
     "saturn",
     "rhea"},
    {16,
     "titan",
     "Titan",
     {"Satring", "saturn", "rhea", "titan", "japetus"},
     nullptr,
     "saturn",
     "titan"},
    {17,
     "japetus",
     "Japetus",
     {"Satring", "saturn", "rhea", "titan", "japetus"},
     nullptr,
     "saturn",
     "japetus"},
    {18,
     "triton",
     "Triton",
     {"neptune", "triton"},
     nullptr,
     "neptune",
     "triton"},
    {19, "charon", "Charon", {"pluto", "charon"}, nullptr, "pluto", "charon"},
};

// The calls of the selection part (after the whole system), built from the
// table above.
class ExpectedSelection {
 public:
  explicit ExpectedSelection(test::RecordingBackend& engine)
      : engine_(engine) {}

  // Builds the lines in the order the presentation must make them: the group, then the cloud with
  // its light, then the body lights. For the Moon with atmosphere and light on this gives the 17
  // lines written out in the Moon's test above.
  std::vector<std::string> of(const BodyScene& scene,
                              const view::PresentationInputs& inputs) {
    // One instance serves many scenes, so lines of the previous one must go first.
    lines_.clear();
    for (const std::string& object : scene.group) {
      call("STATE_object_enable", {object});
    }
    // Atmosphere item 0 is "On"; with any other item the cloud is not even looked up.
    if (scene.cloud && inputs.AtmosItem == 0) {
      call("STATE_object_enable", {scene.cloud});
      if (inputs.LightsOn == 1) {
        call("STATE_light_disable", {"NewLight3", "0"});
        call("STATE_light_set_entity_to_light", {"NewLight3", scene.cloud});
      } else {
        call("STATE_object_remove_light", {scene.cloud});
      }
    }
    if (scene.body == 0) return lines_;  // the Sun's own case is above
    const char* second = scene.secondLit;
    // Both lights are switched on before either is aimed, so the second light's switch comes
    // between the two calls for NewLight1.
    if (inputs.LightsOn == 1) {
      call("STATE_light_disable", {"NewLight1", "0"});
      if (second) call("STATE_light_disable", {"NewLight2", "0"});
      call("STATE_light_set_entity_to_light", {"NewLight1", scene.firstLit});
      if (second) {
        call("STATE_light_set_entity_to_light", {"NewLight2", second});
      }
    } else {
      call("STATE_object_remove_light", {scene.firstLit});
      if (second) call("STATE_object_remove_light", {second});
    }
    return lines_;
  }

 private:
  // An argument is a light, a companion looked up by name, a body object
  // (its stored handle) or a number.
  std::string argument(const std::string& word) {
    // Besides returning the argument's text, this appends the lookup line that the presentation
    // logs when it fetches the handle by name. A light or companion used twice therefore gives two
    // lookup lines.
    if (word.starts_with("NewLight")) {
      lines_.push_back("STATE_light_get_using_name(\"" + word + "\")");
    } else if (word == "Satring" || word.ends_with("Cloud")) {
      lines_.push_back("STATE_object_get_object_using_name(\"" + word + "\")");
    } else if (!std::isalpha(static_cast<unsigned char>(word[0]))) {
      // A number such as "0" passes through unchanged. The cast is needed because std::isalpha is
      // undefined for negative char values.
      return word;
    }
    return std::to_string(engine_.handleOf(word));
  }
  // Resolves the arguments from left to right before adding the call itself, so their lookups come
  // first in the log. {"NewLight3", "TellusCloud"} gives the light's lookup, the cloud's lookup,
  // then the call with (23,27).
  void call(const std::string& function, std::vector<std::string> words) {
    std::string args;
    for (const std::string& word : words) {
      args += (args.empty() ? "" : ",") + argument(word);
    }
    lines_.push_back(function + "(" + args + ")");
  }

  test::RecordingBackend& engine_;
  std::vector<std::string> lines_;
};

// Runs 20 bodies through the 8 combinations of the three options, 160 presentations in all, and
// compares each selection part except the Sun's with the lines built from the table.
TEST_F(PresentationTest, EveryBodyWithEveryOption) {
  ExpectedSelection expected(recorder);
  for (const BodyScene& scene : kScenes) {
    for (int32_t objectsVisible : {0, 1}) {
      for (int32_t atmos : {0, 1}) {
        for (int32_t lightsOn : {0, 1}) {
          SCOPED_TRACE(testing::Message()
                       << scene.name << ", all visible item " << objectsVisible
                       << ", atmosphere item " << atmos << ", light "
                       << lightsOn);
          // Filled by position, so the order must stay that of the struct's fields: objects
          // visible, atmosphere, light.
          const view::PresentationInputs inputs = {objectsVisible, atmos,
                                                   lightsOn};
          present(scene.body, inputs);
          if (scene.body != 0) {
            EXPECT_TRUE(
                logMatches(selectionPart(), expected.of(scene, inputs)));
          }
          // The whole system follows All Objects Visible alone.
          const size_t hidden = recorder.callsTo("STATE_object_disable").size();
          // 23 is the 19 bodies other than the Sun, the ring and three clouds; bigsun is not
          // counted because it is left untouched.
          EXPECT_EQ(hidden, objectsVisible == 1 ? 23u : 0u);
          ASSERT_NE(infoBox.shown, nullptr);
          EXPECT_EQ(infoBox.shown->Picture, scene.picture);
          EXPECT_EQ(infoBox.shown->Name, scene.name);
          EXPECT_EQ(infoBox.shown->Description, view::describeBody(scene.body));
          // The old pictures must be hidden before any engine call, hence a count of 0 in the
          // first entry.
          EXPECT_EQ(infoBox.calls.front(),
                    std::string("hide all but ") + scene.picture + " after 0");
        }
      }
    }
  }
}

TEST_F(PresentationTest, OptionItemsOutsideOnAndOff) {
  // No item chosen (-1): All Objects Visible is not "Off", so the system is
  // shown; Atmosphere is not "On", so no cloud.
  present(2, {.ObjectsVisibleItem = -1, .AtmosItem = -1, .LightsOn = 0});
  EXPECT_TRUE(recorder.callsTo("STATE_object_disable").empty());
  EXPECT_TRUE(logMatches(selectionPart(), lines(R"(
    STATE_object_enable(2)
    STATE_object_remove_light(2)
  )")));
}

TEST_F(PresentationTest, NewLight4And5AreOnlyEverSwitchedOff) {
  for (const BodyScene& scene : kScenes) {
    present(scene.body, kObjectsOffAtmosOnLightsOn);
    for (const std::string& line : recorder.callsTo("STATE_light_disable")) {
      // NewLight4 and NewLight5 have handles 24 and 25. The comma in the prefix keeps a longer
      // handle such as 240 from matching, and an ending of ",1)" is the switch to off.
      if (line.starts_with("STATE_light_disable(24,") ||
          line.starts_with("STATE_light_disable(25,")) {
        EXPECT_TRUE(line.ends_with(",1)")) << scene.name << ": " << line;
      }
    }
  }
}

}  // namespace
