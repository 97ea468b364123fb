// SPDX-License-Identifier: GPL-2.0-or-later
// The window's desktop side on the recording engine: its title, the mouse
// over the view moving the sliders and selecting bodies, and where pictures
// of the view go.
#include <QLabel>
#include <QPointF>
#include <QTest>
#include <QWindow>

#include "app/view_picture.h"
#include "tests/support/form_fixture.h"
#include "tests/support/recording_backend.h"
#include "ui/radio_group.h"
#include "ui/track_bar.h"

namespace test {
namespace {

// A window whose start has run, so the engine is ready.
class DesktopFormTest : public FormTest {
 protected:
  TForm1& started() {
    TForm1& window = makeForm();
    window.FormPaint();
    EXPECT_TRUE(window.EngineReady);
    return window;
  }
};

TEST_F(DesktopFormTest, TaskBarsShowTheTitleWhileTheCaptionKeepsItsValue) {
  TForm1& window = started();
  window.winId();  // the native window, as showing it makes
  ASSERT_NE(window.windowHandle(), nullptr);
  EXPECT_EQ(window.windowTitle(), "1");  // the model reset's caption
  EXPECT_EQ(window.windowHandle()->title(), kApplicationTitle);
  window.setWindowTitle("Heliovex 2");
  EXPECT_EQ(window.windowHandle()->title(), kApplicationTitle);
}

TEST_F(DesktopFormTest, TheWheelAndADragMoveTheirSlidersThroughTheirHandlers) {
  TForm1& window = started();
  window.zoomByWheel(1);  // in: a narrower field
  EXPECT_EQ(window.ZoomScale->position(), 87);
  EXPECT_EQ(window.ZoomLabel->text(), "MIN---Zoom Scale (87)---MAX");
  EXPECT_NE(engine.log().back().find("STATE_camera_set_zoom("),
            std::string::npos);
  window.zoomByWheel(-2);
  EXPECT_EQ(window.ZoomScale->position(), 93);
  window.zoomByWheel(100);  // kept in the slider's range
  EXPECT_EQ(window.ZoomScale->position(), 2);

  window.dragHeightOfView(0, 50);
  EXPECT_EQ(window.Angledist->position(), 1000);
  window.dragHeightOfView(1000, -30);  // from where the drag began
  EXPECT_EQ(window.Angledist->position(), 400);
  window.dragHeightOfView(0, 5000);
  EXPECT_EQ(window.Angledist->position(), 10000);
}

TEST_F(DesktopFormTest, AClickOnABodyChoosesItsItemInTheSelector) {
  int32_t seen = 0;
  pick = [&seen](int32_t, double, double) { return seen; };
  TForm1& window = started();
  struct Case {
    const char* object;  // "" for the sky alone
    int item;
  };
  const Case cases[] = {
      {"jupiter", 7},     {"bigsun", 1},    {"iomoon", 8},     {"Satring", 12},
      {"TellusCloud", 4}, {"MarsCloud", 6}, {"VenusCloud", 3}, {"charon", 20},
      {"", 20},  // the sky: nothing changes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.object);
    seen = *c.object ? engine.handleOf(c.object) : 0;
    window.selectBodyAt(QPointF(0.5, 0.5));
    EXPECT_EQ(window.RGobj->itemIndex(), c.item);
  }
  // As its radio item: the selection follows.
  EXPECT_EQ(window.view.SelectedBody, 19);
}

TEST(PicturesOfTheView, GoToThePicturesFolderUnderNamesThatSayWhen) {
  QProcessEnvironment environment;
  environment.insert("XDG_PICTURES_DIR", "/home/ann/Bilder");
  EXPECT_EQ(app::picturesFolder(environment), "/home/ann/Bilder/Heliovex");
  // A relative or empty value is not a folder of the desktop's.
  environment.insert("XDG_PICTURES_DIR", "Bilder");
  EXPECT_TRUE(app::picturesFolder(environment).endsWith("/Heliovex"));
  EXPECT_FALSE(app::picturesFolder(environment).contains("Bilder"));

  const QDateTime when(QDate(2026, 12, 21), QTime(4, 5, 6));
  QStringList taken;
  const auto inUse = [&taken](const QString& name) {
    return taken.contains(name);
  };
  EXPECT_EQ(app::pictureName(when, inUse), "heliovex-20261221-040506.png");
  taken << "heliovex-20261221-040506.png"
        << "heliovex-20261221-040506-2.png";
  EXPECT_EQ(app::pictureName(when, inUse), "heliovex-20261221-040506-3.png");
}

TEST(PicturesOfTheView, TheNoticeGivesTheFactBackUnlessANewOneCame) {
  QLabel label("A fact");
  app::LabelNotice notice(&label, 20);
  notice.show("Saved one");
  notice.show("Saved two");  // a second picture keeps the fact to return to
  EXPECT_EQ(label.text(), "Saved two");
  QTest::qWait(80);
  EXPECT_EQ(label.text(), "A fact");

  notice.show("Saved three");
  label.setText("The next fact");  // the facts ticker moved on meanwhile
  QTest::qWait(80);
  EXPECT_EQ(label.text(), "The next fact");
}

}  // namespace
}  // namespace test
