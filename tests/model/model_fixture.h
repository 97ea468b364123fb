// SPDX-License-Identifier: GPL-2.0-or-later
// What the model tests share: a recording engine installed for the test, a
// model, and a random source that answers from a script.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "model/model_reset.h"
#include "model/model_state.h"
#include "tests/support/recording_backend.h"

namespace model_test {

// Answers the scripted numbers in turn (the last one again once they run
// out) and remembers every range it was asked for.
class ScriptedRandom {
 public:
  explicit ScriptedRandom(std::vector<int> answers)
      : answers_(std::move(answers)) {}

  RandomSource source() {
    return [this](int lo, int hi) {
      requests.emplace_back(lo, hi);
      const size_t index = std::min(next_++, answers_.size() - 1);
      return answers_[index];
    };
  }

  std::vector<std::pair<int, int>> requests;

 private:
  std::vector<int> answers_;
  size_t next_ = 0;
};

class ModelTest : public ::testing::Test {
 protected:
  // The model as the reset leaves it with the controls at their form
  // defaults (speed 1000, rotation 20), every Phase drawn as `phase`, the
  // Sun's radii as 1. The log is cleared afterwards.
  void resetModel(int phase = 100) {
    // The Sun's radii are drawn from 0..1, the phases from 1..300.
    resetModelState(model, {1000, 20, engine.handleOf("camera")},
                    [phase](int lo, int) { return lo == 0 ? 1 : phase; });
    engine.clearLog();
  }

  test::RecordingBackend engine;
  test::ScopedBackend installed{engine};
  ModelState model;
};

}  // namespace model_test
