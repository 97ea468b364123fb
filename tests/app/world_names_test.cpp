// SPDX-License-Identifier: GPL-2.0-or-later
// The names the engine demands of a world are exactly those the program
// looks up: every body chosen in turn, with Light and Shadow, Atmosphere and
// All Objects Visible each on and off, over a few frame ticks.
#include "app/world_names.h"

#include <gtest/gtest.h>

#include <QString>
#include <set>

#include "tests/support/form_fixture.h"
#include "ui/radio_group.h"

namespace test {
namespace {

std::set<std::string> lowered(const auto& names) {
  std::set<std::string> out;
  for (const char* name : names) {
    out.insert(QString(name).toLower().toStdString());
  }
  return out;
}

// The quoted names of every logged call to `function`.
std::set<std::string> namesLookedUp(const RecordingBackend& engine,
                                    const std::string& function) {
  std::set<std::string> names;
  for (const std::string& call : engine.callsTo(function)) {
    const size_t open = call.find("(\"") + 2, close = call.rfind("\")");
    names.insert(QString::fromStdString(call.substr(open, close - open))
                     .toLower()
                     .toStdString());
  }
  return names;
}

TEST_F(FormTest, TheWorldsRequiredNamesAreThoseTheProgramLooksUp) {
  // The detailed world, where Atmosphere and Light and Shadow can be chosen.
  writeSettings(
      "0\r\n1\r\n0\r\n0\r\n1\r\n1\r\n0\r\n1000\r\n75\r\n90\r\n0\r\n"
      "20\r\n1\r\n");
  TForm1& window = makeForm();
  window.FormPaint();
  ASSERT_TRUE(window.EngineReady);
  for (int item = 0; item < window.RGobj->itemCount(); ++item) {
    for (int option = 0; option < 2; ++option) {
      window.RGobj->setItemIndex(item);
      window.RGLight->setItemIndex(option);
      window.RGAtmos->setItemIndex(option);
      window.RGObjectsVisible->setItemIndex(option);
      for (int tick = 0; tick < 3; ++tick) window.Timer2Timer();
    }
  }
  EXPECT_EQ(namesLookedUp(engine, "STATE_object_get_object_using_name"),
            lowered(app::kWorldObjects));
  EXPECT_EQ(namesLookedUp(engine, "STATE_light_get_using_name"),
            lowered(app::kWorldLights));
  EXPECT_EQ(namesLookedUp(engine, "STATE_camera_get_using_name"),
            lowered(app::kWorldCameras));
}

}  // namespace
}  // namespace test
