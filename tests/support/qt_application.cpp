// SPDX-License-Identifier: GPL-2.0-or-later
// Widget tests need one QApplication for the whole run; gtest_main owns
// main(), so a global test environment creates it. These tests make no
// OpenGL view, so they run on Qt's offscreen platform: no display needed,
// and none of the X keyboard library's reads that AddressSanitizer's strict
// string checks reject.
#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

namespace {

class QtApplication : public ::testing::Environment {
 public:
  void SetUp() override {
    static int argc = 1;
    static char name[] = "heliovex-test";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    app_ = std::make_unique<QApplication>(argc, argv);
  }
  void TearDown() override { app_.reset(); }

 private:
  std::unique_ptr<QApplication> app_;
};

[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtApplication);

}  // namespace
