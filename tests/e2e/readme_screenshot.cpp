// SPDX-License-Identifier: GPL-2.0-or-later
// The picture of the window in the README, taken with the end-to-end tests'
// own tooling: the program started as in the tests, Jupiter chosen and
// flown to, the screen halved and saved as a small PNG. Not a test; run by
// hand after a change the picture should show:
//   HELIOVEX_SCREENSHOT=dist/screenshot.png
//   build-test/tests/e2e/e2e_readme_screenshot
#include <QImage>
#include <cstdlib>
#include <thread>

#include "tests/e2e/patience.h"
#include "tests/e2e/screen_places.h"
#include "tests/e2e/session.h"
#include "tests/e2e/window_texts.h"

namespace e2e {
namespace {

using std::chrono::seconds;

class ReadmeScreenshot : public Session {};

TEST_F(ReadmeScreenshot, JupiterWithThePanels) {
  const char* path = std::getenv("HELIOVEX_SCREENSHOT");
  ASSERT_NE(path, nullptr) << "HELIOVEX_SCREENSHOT names the file to write";
  ASSERT_NO_FATAL_FAILURE(startAndAnswerTheCardBox());
  ASSERT_NO_FATAL_FAILURE(
      clickItem(display, screen(), places::kSelector, "JUPITER"));
  // The flight and the reveal of the info box's mesh take a few seconds.
  ASSERT_TRUE(waitForScreen(
      [](const QImage& shot) { return nameShown(shot) == "Jupiter"; },
      patience(seconds(10))));
  std::this_thread::sleep_for(seconds(5));
  const QImage half = screen().scaled(640, 512, Qt::IgnoreAspectRatio,
                                      Qt::SmoothTransformation);
  // 256 colours keep the file small; the picture loses nothing visible.
  ASSERT_TRUE(
      half.convertToFormat(QImage::Format_Indexed8).save(path, "PNG", 9));
  ASSERT_NO_FATAL_FAILURE(quit());
}

}  // namespace
}  // namespace e2e
