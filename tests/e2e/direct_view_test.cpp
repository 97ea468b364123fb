// SPDX-License-Identifier: GPL-2.0-or-later
// The view that draws straight into a native window of its own, as it does
// on 3D hardware, forced on the software renderer: the window shows the
// same picture as with the view that reads its frames back.
#include <QImage>
#include <thread>

#include "tests/e2e/screen_places.h"
#include "tests/e2e/screen_reading.h"
#include "tests/e2e/session.h"
#include "tests/e2e/window_texts.h"

namespace e2e {
namespace {

using namespace places;

// Beneath the panels only the view draws; the Sun lies in its middle.
constexpr QRect kBelowPanels{0, 230, 1280, 794};

class DirectViewTest : public Session {
 protected:
  // The screen once the camera's flight to the Sun, selected at the first
  // start, has ended, with the view in the form `directView` forces.
  QImage settledScreen(const char* directView) {
    QProcessEnvironment environment = display.environment();
    environment.insert("HELIOVEX_DIRECT_VIEW", directView);
    startProgram(folder.file("Heliovex"), folder.path(), environment);
    answerTheCardBox();
    std::this_thread::sleep_for(std::chrono::seconds(8));
    const QImage shot = screen();
    quit();
    return shot;
  }
};

TEST_F(DirectViewTest, ShowsTheSamePictureAsTheViewThatReadsFramesBack) {
  const QImage readBack = settledScreen("0");
  ASSERT_FALSE(HasFatalFailure());
  const QImage direct = settledScreen("1");
  ASSERT_FALSE(HasFatalFailure());
  // The panels stay over the view's window.
  EXPECT_TRUE(showsText(direct, around(kTitle), captionOnBlack(19, true),
                        "Heliovex 3.7"));
  EXPECT_TRUE(buttonReads(direct, kQuitButton, "Quit"));
  // The Sun and the stars where the other view shows them; the planets
  // start at other places on each start, and tiny as they are there, they
  // add little to the difference.
  EXPECT_TRUE(viewIsDrawn(direct));
  EXPECT_LT(
      meanDifference(direct, kBelowPanels, readBack, kBelowPanels.topLeft()),
      3.0);
  const LitColour sunRead = litColour(readBack, kBelowPanels, 200);
  const LitColour sunDirect = litColour(direct, kBelowPanels, 200);
  EXPECT_GT(sunDirect.litShare, 0.0);
  EXPECT_NEAR(sunDirect.litShare, sunRead.litShare, sunRead.litShare * 0.1);
}

}  // namespace
}  // namespace e2e
