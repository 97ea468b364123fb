// SPDX-License-Identifier: GPL-2.0-or-later
// The real program under its own X screen, used as a user uses it: the
// window with its panels, a flight to Jupiter, the preferences with the
// Model Scale slider, saving and resetting the settings, and Quit.
#include <QImage>

#include "tests/e2e/patience.h"
#include "tests/e2e/screen_places.h"
#include "tests/e2e/session.h"
#include "tests/e2e/window_texts.h"

namespace e2e {
namespace {

using namespace places;
using std::chrono::seconds;

QImage picture(const char* file) {
  return QImage(QString(HELIOVEX_E2E_PICTURES_DIR) + "/" + file)
      .convertToFormat(QImage::Format_RGB32);
}

// The portrait's part that nothing of the info box covers.
double portraitDifference(const QImage& shot, const QImage& portrait) {
  const QRect clear = kPortrait.adjusted(kPortraitClearFrom, 0, 0, 0);
  return meanDifference(shot, clear, portrait, {kPortraitClearFrom, 0});
}

const QRect kViewMiddle(kViewCentre - QPoint(60, 60), QSize(121, 121));

// The selected body fills the middle of the view in its own colours: the
// lit part of its portrait gives them.
bool bodyFillsTheCentre(const QImage& shot, const QImage& portrait) {
  const QRect& middle = kViewMiddle;
  const LitColour seen = litColour(shot, middle);
  const LitColour expected = litColour(portrait, portrait.rect(), 60);
  return seen.litShare > 0.97 &&
         chromaDistance(chromaOf(seen.mean), chromaOf(expected.mean)) < 0.03;
}

class WindowTest : public Session {};

TEST_F(WindowTest, ShowsItsPanelsAndTakesTheUserToJupiter) {
  ASSERT_NO_FATAL_FAILURE(startAndAnswerTheCardBox());
  const std::vector<Window> windows = mainWindows();
  ASSERT_EQ(windows.size(), 1u);
  EXPECT_EQ(windows.front().geometry, QRect(0, 0, 1280, 1024));

  const QImage atStart = screen();
  EXPECT_TRUE(showsText(atStart, around(kTitle), captionOnBlack(19, true),
                        "Heliovex 3.7"));
  struct Button {
    QRect place;
    const char* caption;
  };
  for (const Button& button :
       {Button{kMenuButton, "Menu on / off"},
        Button{kFreezeButton, "Freeze All on / OFF"},
        Button{kPreferencesButton, "Preferences on / OFF"},
        Button{kHelpButton, "Help / Hint / Credits on / OFF"},
        Button{kQuitButton, "Quit"}}) {
    SCOPED_TRACE(button.caption);
    EXPECT_TRUE(buttonReads(atStart, button.place, button.caption));
  }
  EXPECT_TRUE(selectorShown(atStart));
  EXPECT_TRUE(showsText(atStart, around(kInfoBoxCaption, 8),
                        captionOnPicture(11, false), "Selected object"));
  // The model reset selects the Sun.
  EXPECT_EQ(nameShown(atStart), "Sun");
  EXPECT_EQ(descriptionShown(atStart), description(0));

  const QImage jupiter = picture("jupiter.png");
  ASSERT_FALSE(jupiter.isNull());

  ASSERT_NO_FATAL_FAILURE(clickItem(display, atStart, kSelector, "JUPITER"));
  QImage shown;
  ASSERT_TRUE(waitForScreen(
      [&](const QImage& shot) {
        shown = shot;
        return nameShown(shot) == "Jupiter";
      },
      patience(seconds(10))));
  EXPECT_EQ(descriptionShown(shown), description(kJupiter));
  EXPECT_LT(portraitDifference(shown, jupiter), 3.0);
  EXPECT_GT(portraitDifference(shown, picture("saturn.png")), 10.0);

  // The warm white Sun of the start, in colours near Jupiter's, gives way
  // to Jupiter's own picture.
  EXPECT_TRUE(waitForScreen(
      [&](const QImage& shot) {
        return bodyFillsTheCentre(shot, jupiter) &&
               meanDifference(shot, kViewMiddle, atStart,
                              kViewMiddle.topLeft()) > 20;
      },
      patience(seconds(30))))
      << "Jupiter is not in the centre of the view 30 s after the click";

  ASSERT_NO_FATAL_FAILURE(quit());
  EXPECT_TRUE(processesWorkingIn(folder.path()).empty());
}

TEST_F(WindowTest,
       PreferencesTakeTheSelectorsPlaceAndTheModelScaleShowsItsValue) {
  ASSERT_NO_FATAL_FAILURE(startAndAnswerTheCardBox());
  click(centre(kPreferencesButton));
  ASSERT_TRUE(waitForScreen(
      [](const QImage& shot) {
        return buttonReads(shot, kPreferencesButton, "Preferences ON / off");
      },
      patience(seconds(10))));
  const QImage preferences = screen();
  EXPECT_FALSE(selectorShown(preferences));
  EXPECT_FALSE(nameShown(preferences).has_value());
  EXPECT_EQ(modelScaleShown(preferences), 75);
  EXPECT_EQ(zoomScaleShown(preferences), 90);
  EXPECT_TRUE(buttonReads(preferences, kResetButton, "Reset All Preferences"));
  EXPECT_TRUE(buttonReads(preferences, kSaveButton, "Save Changes"));

  // A click beside the handle moves the slider one page, 10, up.
  click(grooveEnd(kModelScaleBar, true));
  QImage moved;
  EXPECT_TRUE(waitForScreen(
      [&](const QImage& shot) {
        moved = shot;
        return modelScaleShown(shot) == 85;
      },
      patience(seconds(10))));
  // The caption beside it stays.
  EXPECT_EQ(zoomScaleShown(moved), 90);

  click(centre(kPreferencesButton));
  ASSERT_TRUE(waitForScreen(
      [](const QImage& shot) {
        return buttonReads(shot, kPreferencesButton, "Preferences on / OFF");
      },
      patience(seconds(10))));
  const QImage selector = screen();
  EXPECT_TRUE(selectorShown(selector));
  EXPECT_FALSE(modelScaleShown(selector).has_value());
  EXPECT_EQ(nameShown(selector), "Sun");
  ASSERT_NO_FATAL_FAILURE(quit());
}

class SettingsTest : public Session {
 protected:
  void openPreferences() {
    click(centre(kPreferencesButton));
    ASSERT_TRUE(waitForScreen(
        [](const QImage& shot) { return modelScaleShown(shot).has_value(); },
        patience(seconds(10))));
  }
  // Moves the Model Scale slider one page up and waits for its caption.
  void raiseModelScaleTo(int expected) {
    click(grooveEnd(kModelScaleBar, true));
    ASSERT_TRUE(waitForScreen(
        [&](const QImage& shot) { return modelScaleShown(shot) == expected; },
        patience(seconds(10))));
  }
};

TEST_F(SettingsTest, SavedChangesAreAppliedAtTheNextStart) {
  ASSERT_NO_FATAL_FAILURE(startAndAnswerTheCardBox());
  ASSERT_NO_FATAL_FAILURE(clickItem(display, screen(), kSelector, "JUPITER"));
  ASSERT_TRUE(waitForScreen(
      [](const QImage& shot) { return nameShown(shot) == "Jupiter"; },
      patience(seconds(10))));
  ASSERT_NO_FATAL_FAILURE(openPreferences());
  ASSERT_NO_FATAL_FAILURE(raiseModelScaleTo(85));
  click(grooveEnd(kZoomScaleBar, false));
  ASSERT_TRUE(waitForScreen(
      [](const QImage& shot) { return zoomScaleShown(shot) == 80; },
      patience(seconds(10))));
  click(centre(kSaveButton));
  ASSERT_TRUE(answerBox(kBoxTitle, "Return")) << "no \"Changes saved\" box";
  // The selector's item, then the options, sliders and choices in the
  // file's order; the small world runs, which forces Light and Shadow on.
  const QByteArray saved =
      "7\r\n1\r\n0\r\n0\r\n1\r\n1\r\n0\r\n1000\r\n85\r\n80\r\n1\r\n20\r\n0\r\n";
  EXPECT_EQ(folder.read("Zentra.ini"), saved);
  ASSERT_NO_FATAL_FAILURE(quit());

  ASSERT_NO_FATAL_FAILURE(startAndAnswerTheCardBox());
  EXPECT_TRUE(waitForScreen(
      [](const QImage& shot) { return nameShown(shot) == "Jupiter"; },
      patience(seconds(10))));
  ASSERT_NO_FATAL_FAILURE(openPreferences());
  const QImage preferences = screen();
  EXPECT_EQ(modelScaleShown(preferences), 85);
  EXPECT_EQ(zoomScaleShown(preferences), 80);
  ASSERT_NO_FATAL_FAILURE(quit());
  EXPECT_EQ(folder.read("Zentra.ini"), saved);
}

TEST_F(SettingsTest, ResetAllPreferencesAsksAndNoChangesNothing) {
  ASSERT_NO_FATAL_FAILURE(startAndAnswerTheCardBox());
  ASSERT_NO_FATAL_FAILURE(openPreferences());
  ASSERT_NO_FATAL_FAILURE(raiseModelScaleTo(85));

  click(centre(kResetButton));
  // Only a box with a No button goes on "n".
  ASSERT_TRUE(answerBox(kBoxTitle, "n")) << "no question with Yes and No";
  // Ticks keep painting; the caption must stay.
  EXPECT_FALSE(waitForScreen(
      [](const QImage& shot) {
        const auto value = modelScaleShown(shot);
        return value && *value != 85;
      },
      std::chrono::seconds(2)));

  click(centre(kResetButton));
  ASSERT_TRUE(answerBox(kBoxTitle, "Return"));
  EXPECT_TRUE(waitForScreen(
      [](const QImage& shot) { return modelScaleShown(shot) == 75; },
      patience(seconds(10))));
  // A reset changes the controls, never the file.
  EXPECT_FALSE(folder.exists("Zentra.ini"));
  ASSERT_NO_FATAL_FAILURE(quit());
}

}  // namespace
}  // namespace e2e
