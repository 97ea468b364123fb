// SPDX-License-Identifier: GPL-2.0-or-later
// The help panel: every text at its place in its font, the pictures, the
// credits, and the defaults the help names agreeing with the controls.
#include <gtest/gtest.h>

#include <QLabel>
#include <QRegularExpression>

#include "panels/settings_file.h"
#include "tests/support/form_fixture.h"
#include "tests/support/help_texts.h"
#include "ui/panel.h"
#include "ui/track_bar.h"

namespace test {
namespace {

class HelpPanelTest : public FormTest {
 protected:
  HelpPanelTest() : window(makeForm()) {}
  QLabel* label(const char* name) const {
    return window.Panelhelp->findChild<QLabel*>(name,
                                                Qt::FindDirectChildrenOnly);
  }
  // The place of a child in the panel's stacking order (0: bottom).
  int stackIndex(const QWidget* child) const {
    return static_cast<int>(
        window.Panelhelp->children().indexOf(const_cast<QWidget*>(child)));
  }
  TForm1& window;
};

TEST_F(HelpPanelTest, EveryTextStandsAtItsPlaceInWhiteOnTheBackground) {
  for (const HelpText& expected : kHelpTexts) {
    SCOPED_TRACE(expected.name);
    QLabel* text = label(expected.name);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->pos(), expected.at);
    EXPECT_EQ(text->text(), expected.text);
    // A credit's address names its source when the pointer rests on it.
    EXPECT_EQ(text->toolTip().isEmpty(), !text->text().startsWith("https://"));
    EXPECT_EQ(text->font().pixelSize(), expected.pixels);
    EXPECT_EQ(text->font().bold(), expected.pixels == 13);
    EXPECT_EQ(text->palette().color(QPalette::WindowText), Qt::white);
    EXPECT_FALSE(text->autoFillBackground());
    EXPECT_EQ(text->size(), text->sizeHint());  // sized to its text
    EXPECT_TRUE(window.Panelhelp->rect().contains(text->geometry()));
    EXPECT_TRUE(text->isVisibleTo(window.Panelhelp));
  }
}

// Held while the panel shows: hidden from the start, and hidden again by
// the menu's hiding or a second click, it holds none.
TEST_F(HelpPanelTest, PicturesLieBeneathTheSeparatorsAtTheirSizes) {
  struct Picture {
    const char* name;
    QRect place;
  };
  const Picture pictures[] = {
      {"Image4", {0, 0, 695, 330}},  // the background, over the whole panel
      {"Image1", {578, 32, 90, 78}},
      {"Image2", {595, 145, 61, 53}},
      {"Image3", {584, 232, 78, 74}},
  };
  const auto noneHeld = [&] {
    for (const Picture& expected : pictures) {
      EXPECT_TRUE(label(expected.name)->pixmap().isNull()) << expected.name;
    }
  };
  noneHeld();
  window.Button2Click();
  for (const Picture& expected : pictures) {
    SCOPED_TRACE(expected.name);
    QLabel* picture = label(expected.name);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->geometry(), expected.place);
    ASSERT_FALSE(picture->pixmap().isNull());
    EXPECT_EQ(picture->pixmap().size(), expected.place.size());
    EXPECT_LT(stackIndex(picture), stackIndex(window.Panel3));
  }
  EXPECT_EQ(stackIndex(label("Image4")), 0);  // beneath every text too
  window.Button2Click();                      // hidden by a second click
  noneHeld();
  window.Button2Click();
  ASSERT_FALSE(label("Image4")->pixmap().isNull());
  window.Button4Click();  // hidden with the menu
  noneHeld();
}

// Each default the help names is what the slider's caption shows at its
// initial position, and what the fallback settings give the slider.
TEST_F(HelpPanelTest, TheNamedDefaultsAgreeWithTheSlidersAndTheSettings) {
  struct Default {
    const char* label;
    ui::TrackBar* TForm1::*slider;
    int settingsLine;
    int captionDivisor;  // the caption shows the position divided by this
  };
  const Default defaults[] = {
      {"Label5", &TForm1::Angledist, 6, 1},
      {"Label7", &TForm1::TrackSpeed, 7, 10},
      {"Label27", &TForm1::RotateSpeed, 11, 1},
      {"Label22", &TForm1::ModelScale, 8, 1},
      {"Label23", &TForm1::ZoomScale, 9, 1},
  };
  const QRegularExpression named(R"(\(default (-?\d+)\)$)");
  for (const Default& d : defaults) {
    SCOPED_TRACE(d.label);
    const auto match = named.match(label(d.label)->text());
    ASSERT_TRUE(match.hasMatch());
    const int value = match.captured(1).toInt();
    const int position = (window.*d.slider)->position();
    EXPECT_EQ(position / d.captionDivisor, value);
    EXPECT_EQ(std::stoi(kFallbackLines[d.settingsLine]), position);
  }
  // The hint's values are within the sliders' ranges.
  const auto hint =
      QRegularExpression(R"(Model Scale = '(\d+)', Zoom Scale = '(\d+)')")
          .match(label("Label30")->text());
  ASSERT_TRUE(hint.hasMatch());
  for (const auto& [slider, value] :
       {std::pair{window.ModelScale, hint.captured(1).toInt()},
        std::pair{window.ZoomScale, hint.captured(2).toInt()}}) {
    EXPECT_GE(value, slider->minimum());
    EXPECT_LE(value, slider->maximum());
  }
}

}  // namespace
}  // namespace test
