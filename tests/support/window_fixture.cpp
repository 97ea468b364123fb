// SPDX-License-Identifier: GPL-2.0-or-later
#include "tests/support/window_fixture.h"

#include <algorithm>

namespace test {

// Supplies a test with a painted window, the log after the engine start and the spin calls to
// expect. startWindow comes first: the other two work on the log and handles its paint produced.
// Called earlier, spinCalls would itself hand out new handles, numbered in its own order.
TForm1& WindowTest::startWindow() {
  TForm1& window = makeForm();
  window.FormPaint();
  return window;
}

std::vector<std::string> WindowTest::callsAfterStart() const {
  // The engine start ends by giving the camera its elasticity.
  const std::vector<std::string>& log = engine.log();
  // The search stops at the first elasticity call, so later ones stay in the result.
  const auto last =
      std::find_if(log.begin(), log.end(), [](const std::string& call) {
        return call.starts_with("STATE_camera_set_elasticity(");
      });
  // With no such call the whole log is returned, which also keeps last + 1 from stepping past the
  // end.
  if (last == log.end()) return log;
  return {last + 1, log.end()};
}

std::vector<std::string> WindowTest::spinCalls(const std::string& rate) {
  struct Spin {
    const char* name;
    std::string rates;
  };
  // Bodies spin against the shells: "0.1" becomes "-0.1", while "0" stays unsigned.
  const std::string bodyRate = rate == "0" ? "0" : "-" + rate;
  std::vector<Spin> spins = {{"TellusCloud", "-0.1,0.1," + rate},
                             {"VenusCloud", "-0.1,0.1," + rate},
                             {"MarsCloud", "-0.1,0.1," + rate},
                             {"Satring", "0,0," + rate}};
  for (const char* body :
       {"Mercury", "Venus", "tellus", "Mars", "Jupiter", "Saturn", "neptune",
        "Pluto", "Uranus", "moon", "iomoon", "europa", "ganymedes", "callisto",
        "rhea", "titan", "japetus", "triton", "charon"}) {
    spins.push_back({body, bodyRate + ",0,0"});
  }
  std::vector<std::string> calls;
  for (const Spin& spin : spins) {
    calls.push_back("STATE_object_get_object_using_name(\"" +
                    std::string(spin.name) + "\")");
    calls.push_back("STATE_object_set_physics_rotation(" +
                    std::to_string(engine.handleOf(spin.name)) + ",1," +
                    spin.rates + ")");
  }
  return calls;
}

std::string settingsText(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

}  // namespace test
