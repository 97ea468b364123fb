// SPDX-License-Identifier: GPL-2.0-or-later
// The recording backend is the yardstick of every call-sequence test, so its
// log format and script must be exact.
#include "tests/support/recording_backend.h"

#include <stdexcept>

#include <gtest/gtest.h>

#include "engine/state3d.h"

namespace {

// Calls the STATE_ functions as the program does and reads the results back from the recorder:
// handles, scripted answers, a scripted throw and the log. Each of these tests installs its own
// recorder through a ScopedBackend declared after it, so the backend is uninstalled before the
// recorder is destroyed and no script or handle carries over. The tests of formatReal, logMatches
// and lines call plain functions and install nothing.
TEST(FormatReal, TellsApartTheValuesTestsCompare) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0.1, "0.1"},         {-0.1, "-0.1"},   {1.0 / 3, "0.3333333333333333"},
      {1000000, "1000000"}, {8685, "8685"},   {0, "0"},
      {-2.5, "-2.5"},       {0.001, "0.001"}, {2.0 / 3, "0.6666666666666666"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(test::formatReal(c.value), c.text);
  }
}

TEST(RecordingBackend, HandlesAreStableAndIgnoreLetterCase) {
  test::RecordingBackend recorder;
  test::ScopedBackend installed(recorder);
  const int32_t mercury = STATE_object_get_object_using_name("mercury");
  const int32_t venus = STATE_object_get_object_using_name("Venus");
  EXPECT_NE(mercury, 0);
  EXPECT_NE(venus, 0);
  EXPECT_NE(mercury, venus);
  EXPECT_EQ(STATE_object_get_object_using_name("MERCURY"), mercury);
  // A test can ask for a handle directly and gets the one the program's look-up got, so expected
  // log lines can be built from it.
  EXPECT_EQ(recorder.handleOf("Mercury"), mercury);
}

TEST(RecordingBackend, AForgottenNameAnswersZero) {
  test::RecordingBackend recorder;
  test::ScopedBackend installed(recorder);
  // The name is forgotten in one letter case and looked up in another, so forgetting has to ignore
  // case as well.
  recorder.forget("Satring");
  EXPECT_EQ(STATE_object_get_object_using_name("satring"), 0);
  EXPECT_NE(STATE_object_get_object_using_name("saturn"), 0);
}

TEST(RecordingBackend, QueuedAnswersComeBeforeTheStandingOne) {
  test::RecordingBackend recorder;
  test::ScopedBackend installed(recorder);
  EXPECT_EQ(STATE_engine_render(1, 1), 1) << "default render answer";
  // The two zeros go to the next two calls although the standing answer is set after them. The
  // third call falls through to 5, and the fourth shows that a standing answer is not used up.
  recorder.queue("STATE_engine_render", {0, 0});
  recorder.answer("STATE_engine_render", 5);
  EXPECT_EQ(STATE_engine_render(1, 1), 0);
  EXPECT_EQ(STATE_engine_render(1, 1), 0);
  EXPECT_EQ(STATE_engine_render(1, 1), 5);
  EXPECT_EQ(STATE_engine_render(1, 1), 5);
}

TEST(RecordingBackend, ThrowsFromTheChosenCallOnlyAfterLoggingIt) {
  test::RecordingBackend recorder;
  test::ScopedBackend installed(recorder);
  // Counting starts here and per function: the first point_at passes, the object call in between
  // counts for nothing, and the second point_at throws.
  recorder.throwOn("STATE_camera_point_at", 2, "lost device");
  STATE_camera_point_at(1, 0, 0, 0);
  STATE_object_enable(3);  // other functions do not count
  EXPECT_THROW(
      {
        try {
          STATE_camera_point_at(1, 2, 0, 0);
        } catch (const std::runtime_error& e) {
          EXPECT_STREQ(e.what(), "lost device");
          // Without the rethrow the inner catch would swallow the exception and EXPECT_THROW would
          // fail.
          throw;
        }
      },
      std::runtime_error);
  EXPECT_NO_THROW(STATE_camera_point_at(1, 3, 0, 0));
  EXPECT_EQ(recorder.callsTo("STATE_camera_point_at").size(), 3u);
}

TEST(RecordingBackend, CameraLocationFollowsTheLastPlacement) {
  test::RecordingBackend recorder;
  test::ScopedBackend installed(recorder);
  STATE_camera_set_location(1, 1024, 768, 1010000);
  double x, y, z;
  STATE_camera_get_location(1, &x, &y, &z);
  EXPECT_EQ(x, 1024);
  EXPECT_EQ(y, 768);
  EXPECT_EQ(z, 1010000);
}

TEST(LogMatches, ReportsALineDiff) {
  // The logged calls come first and the expected ones second, so b(1) is reported with "+" and
  // b(2) with "-".
  const auto result =
      test::logMatches({"a()", "b(1)", "d()"}, {"a()", "b(2)", "d()"});
  ASSERT_FALSE(result);
  const std::string message = result.message();
  EXPECT_NE(message.find("  a()\n"), std::string::npos) << message;
  EXPECT_NE(message.find("- b(2)\n"), std::string::npos) << message;
  EXPECT_NE(message.find("+ b(1)\n"), std::string::npos) << message;
  EXPECT_TRUE(test::logMatches({"x()"}, {"x()"}));
}

TEST(Lines, SplitsAnIndentedBlock) {
  EXPECT_EQ(test::lines(R"(
      STATE_track_delete_all()
      STATE_object_enable(3)
  )"),
            (std::vector<std::string>{"STATE_track_delete_all()",
                                      "STATE_object_enable(3)"}));
}

}  // namespace
