// SPDX-License-Identifier: GPL-2.0-or-later
#include "tests/support/form_fixture.h"

#include <fstream>

namespace test {

// Gives a test its settings file and a window whose random numbers and clock are fixed, so runs
// repeat.
void FormTest::writeSettings(const std::string& bytes) {
  std::ofstream("Zentra.ini", std::ios::binary) << bytes;
}

TForm1& FormTest::makeForm() {
  app::Services services;
  services.backend = &engine;
  services.random = [](int lo, int) { return lo; };
  services.clock = [] { return std::chrono::system_clock::time_point{}; };
  services.boxes = boxes;
  services.launcher = launcher;
  services.terminate = [this](int code) { exitCodes.push_back(code); };
  // Handed over now, so a test sets pick, headStart and view before calling makeForm.
  services.pick = pick;
  services.headStart = headStart;
  services.view = view;
  form.reset();  // one window at a time, as in the program
  form = std::make_unique<TForm1>(std::move(services));
  return *form;
}

}  // namespace test
