// The help panel: every text at its place in its font, the pictures, the
// credits, and the defaults the help names agreeing with the controls.
#include <gtest/gtest.h>

#include <QLabel>
#include <QRegularExpression>

#include "panels/settings_file.h"
#include "tests/app/form_fixture.h"
#include "ui/panel.h"
#include "ui/track_bar.h"

namespace test {
namespace {

// Makes the main window through the form fixture and looks up the help panel's direct children by
// object name, comparing them with tables of expected values. The class gives each test its own
// window and two lookups: a label by name and a child's place in the stacking order. One test
// walks the text table, one a short picture table, and the last reads numbers back out of the help
// texts and compares them with the sliders and the fallback settings lines. The label lookup gives
// null when nothing matches, so the two table tests assert the pointer before they read through
// it.
class HelpPanelTest : public FormTest {
 protected:
  HelpPanelTest() : window(makeForm()) {}
  QLabel* label(const char* name) const {
    // The search takes a QLabel that is a direct child of the panel; a deeper widget of the same
    // name, or one of another type, is not found and gives null.
    return window.Panelhelp->findChild<QLabel*>(name,
                                                Qt::FindDirectChildrenOnly);
  }
  // The place of a child in the panel's stacking order (0: bottom).
  int stackIndex(const QWidget* child) const {
    // Qt keeps the child list in stacking order, so a lower index is painted earlier. The
    // const_cast serves only the pointer comparison; a widget that is not a child gives -1.
    return static_cast<int>(
        window.Panelhelp->children().indexOf(const_cast<QWidget*>(child)));
  }
  TForm1& window;
};

struct Text {
  const char* name;
  QPoint at;
  const char* text;
  int pixels;  // headings 13 and bold; 10 for lines that need it to fit
};

// The last test parses some of these strings: the "(default N)" endings and the quoted numbers of
// Label30, so rewording them affects it too. Where a text is split over two literals, the space at
// the join belongs to the first one.
constexpr Text kTexts[] = {
    // help
    {"Label4", {17, 8}, "Help", 13},
    {"Label8", {16, 32}, "3D-Card: Enable or disable 3D-features", 11},
    {"Label9",
     {16, 48},
     "GFX Resolution: The resolution of the objects",
     11},
    {"Label6",
     {16, 64},
     "The Sun is disabled in this version because of its size",
     11},
    {"Label16",
     {16, 80},
     "Light and Shadow: If On: Phases of objects are visible",
     11},
    {"Label14",
     {16, 96},
     "Atmosphere: Enable or disable Tellus, Venus and Mars atmosphere",
     11},
    {"Label32",
     {16, 112},
     "Bank Angle: Visible if 'Freeze All' is ON and Preferences is ON",
     11},
    {"Label5",
     {16, 128},
     "Height of View: The height of view of the selected object (default 0)",
     11},
    {"Label7",
     {16, 144},
     "Orbit Speed / Distance: The orbit speed of the objects and camera "
     "distance (default 100)",
     11},
    {"Label27",
     {16, 160},
     "Rotation Speed: The rotation speed for selected object (default 20)",
     11},
    {"Label22",
     {16, 176},
     "Model Scale: The scale of the solar system (default 75)",
     11},
    {"Label23",
     {16, 192},
     "Zoom Scale: Zoom in and out for selected object (default 90)",
     11},
    {"Label24",
     {16, 208},
     "True Worlds: If On: True surface and more advanced polygons objects are "
     "loaded (Use very fast computer)",
     10},
    {"Label26",
     {16, 224},
     "True Worlds: If Off: The Heliovex is rendering faster and shadows are "
     "visible",
     11},
    {"Label10",
     {16, 240},
     "Select object....: Select an object and the camera takes you there",
     11},
    {"Label11",
     {16, 256},
     "Selected object....: Some facts about the selected object",
     11},
    // errors
    {"Label20", {16, 273}, "Errors", 13},
    {"Label19",
     {16, 290},
     "If 3D-card is enabled, and some error occurs, the 3D-card is disabled "
     "for 1-3 seconds",
     11},
    {"Label21",
     {16, 306},
     "If the computer beep, check the GFX card (seems be to slow for the "
     "Heliovex)",
     11},
    // hint
    {"Label28", {328, 8}, "Hint", 13},
    {"Label29", {328, 32}, "If you want to see the whole Solar System:", 11},
    {"Label30", {328, 48}, "Model Scale = '10', Zoom Scale = '120'", 11},
    {"Label31",
     {328, 64},
     "All Objects Visible= 'On' and select object 'Sun'",
     10},
    // credits
    {"Label12", {596, 8}, "Credits", 13},
    {"Label17", {569, 113}, "https://stellarium.org", 11},  // the maps
    {"Label13", {589, 201}, "https://www.qt.io", 11},
    {"Label15", {579, 309}, "https://www.opengl.org", 10},  // the engine
};

TEST_F(HelpPanelTest, EveryTextStandsAtItsPlaceInWhiteOnTheBackground) {
  for (const Text& expected : kTexts) {
    SCOPED_TRACE(expected.name);
    QLabel* text = label(expected.name);
    // Stops the test here on a missing label, since the checks below would read through null.
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->pos(), expected.at);
    EXPECT_EQ(text->text(), expected.text);
    // A credit's address names its source when the pointer rests on it.
    EXPECT_EQ(text->toolTip().isEmpty(), !text->text().startsWith("https://"));
    EXPECT_EQ(text->font().pixelSize(), expected.pixels);
    // Size and weight are tied together: a 13 pixel row must be bold, and a row of 10 or 11 must
    // not be.
    EXPECT_EQ(text->font().bold(), expected.pixels == 13);
    EXPECT_EQ(text->palette().color(QPalette::WindowText), Qt::white);
    // A label that filled its own background would cover the picture behind it.
    EXPECT_FALSE(text->autoFillBackground());
    EXPECT_EQ(text->size(), text->sizeHint());  // sized to its text
    // Both rectangles are in the panel's coordinates, so this fails for a text that runs over an
    // edge of the panel.
    EXPECT_TRUE(window.Panelhelp->rect().contains(text->geometry()));
    // Asks about the label relative to the panel, so it holds even while the panel itself is not
    // on screen.
    EXPECT_TRUE(text->isVisibleTo(window.Panelhelp));
  }
}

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
  for (const Picture& expected : pictures) {
    SCOPED_TRACE(expected.name);
    QLabel* picture = label(expected.name);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->geometry(), expected.place);
    ASSERT_FALSE(picture->pixmap().isNull());
    // Equal sizes mean that the picture fits its label without scaling or cropping, for example 90
    // by 78 for Image1.
    EXPECT_EQ(picture->pixmap().size(), expected.place.size());
    EXPECT_LT(stackIndex(picture), stackIndex(window.Panel3));
  }
  EXPECT_EQ(stackIndex(label("Image4")), 0);  // beneath every text too
}

// Each default the help names is what the slider's caption shows at its
// initial position, and what the fallback settings give the slider.
TEST_F(HelpPanelTest, TheNamedDefaultsAgreeWithTheSlidersAndTheSettings) {
  struct Default {
    const char* label;
    // A pointer to a member of the form, so the table names a slider without a window; it is
    // applied to the test's window below.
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
  // The number must stand in parentheses at the very end of the text, and may be negative:
  // "(default 75)" captures 75.
  const QRegularExpression named(R"(\(default (-?\d+)\)$)");
  for (const Default& d : defaults) {
    SCOPED_TRACE(d.label);
    const auto match = named.match(label(d.label)->text());
    // Without this check a text with no default would convert to 0, and Label5, whose default is
    // 0, would pass by accident.
    ASSERT_TRUE(match.hasMatch());
    const int value = match.captured(1).toInt();
    const int position = (window.*d.slider)->position();
    // Integer division drops the remainder: for the track speed 1000 / 10 gives 100, but so would
    // 1009. The comparison with the settings line below pins the exact position.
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
    // Both ends count as within the range, so a hint equal to a slider's minimum or maximum
    // passes.
    EXPECT_GE(value, slider->minimum());
    EXPECT_LE(value, slider->maximum());
  }
}

}  // namespace
}  // namespace test
