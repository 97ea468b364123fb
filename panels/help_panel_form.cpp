// SPDX-License-Identifier: GPL-2.0-or-later
// The help panel: the controls explained on the left, a hint in the middle,
// the credits on the right. Its texts never change.
#include <QLabel>

#include "app/form.h"

namespace {

enum class Look {
  Heading,
  Body,
  // A pixel smaller: in the body's size the line would run into a separator
  // or the panel's frame.
  Fitted,
};

struct HelpText {
  const char* name;
  QPoint at;
  const char* text;
  Look look;
};

constexpr HelpText kTexts[] = {
    {"Label4", {17, 8}, "Help", Look::Heading},
    {"Label8", {16, 32}, "3D-Card: Enable or disable 3D-features", Look::Body},
    {"Label9",
     {16, 48},
     "GFX Resolution: The resolution of the objects",
     Look::Body},
    {"Label6",
     {16, 64},
     "The Sun is disabled in this version because of its size",
     Look::Body},
    {"Label16",
     {16, 80},
     "Light and Shadow: If On: Phases of objects are visible",
     Look::Body},
    {"Label14",
     {16, 96},
     "Atmosphere: Enable or disable Tellus, Venus and Mars atmosphere",
     Look::Body},
    {"Label32",
     {16, 112},
     "Bank Angle: Visible if 'Freeze All' is ON and Preferences is ON",
     Look::Body},
    {"Label5",
     {16, 128},
     "Height of View: The height of view of the selected object (default 0)",
     Look::Body},
    {"Label7",
     {16, 144},
     "Orbit Speed / Distance: The orbit speed of the objects and camera "
     "distance (default 100)",
     Look::Body},
    {"Label27",
     {16, 160},
     "Rotation Speed: The rotation speed for selected object (default 20)",
     Look::Body},
    {"Label22",
     {16, 176},
     "Model Scale: The scale of the solar system (default 75)",
     Look::Body},
    {"Label23",
     {16, 192},
     "Zoom Scale: Zoom in and out for selected object (default 90)",
     Look::Body},
    {"Label24",
     {16, 208},
     "True Worlds: If On: True surface and more advanced polygons objects "
     "are loaded (Use very fast computer)",
     Look::Fitted},
    {"Label26",
     {16, 224},
     "True Worlds: If Off: The Heliovex is rendering faster and shadows are "
     "visible",
     Look::Body},
    {"Label10",
     {16, 240},
     "Select object....: Select an object and the camera takes you there",
     Look::Body},
    {"Label11",
     {16, 256},
     "Selected object....: Some facts about the selected object",
     Look::Body},
    {"Label20", {16, 273}, "Errors", Look::Heading},
    {"Label19",
     {16, 290},
     "If 3D-card is enabled, and some error occurs, the 3D-card is disabled "
     "for 1-3 seconds",
     Look::Body},
    {"Label21",
     {16, 306},
     "If the computer beep, check the GFX card (seems be to slow for the "
     "Heliovex)",
     Look::Body},
    {"Label28", {328, 8}, "Hint", Look::Heading},
    {"Label29",
     {328, 32},
     "If you want to see the whole Solar System:",
     Look::Body},
    {"Label30",
     {328, 48},
     "Model Scale = '10', Zoom Scale = '120'",
     Look::Body},
    {"Label31",
     {328, 64},
     "All Objects Visible= 'On' and select object 'Sun'",
     Look::Fitted},
    {"Label12", {596, 8}, "Credits", Look::Heading},
};

// A credited source: its picture above its web address; hovering either
// names the source.
struct Credit {
  const char* picture;
  const char* file;
  QRect place;  // the picture's own size
  const char* label;
  QPoint labelAt;
  const char* address;
  Look look;
  const char* source;
};

constexpr Credit kCredits[] = {
    {"Image1",
     "credit1.png",
     {578, 32, 90, 78},
     "Label17",
     {569, 113},
     "https://stellarium.org",
     Look::Body,
     // The credit lines the maps' licences ask for.
     "Planet and moon maps from Stellarium (stellarium-data, GPL-2+):\n"
     "David Seal's maps, courtesy NASA/JPL-Caltech; maps by Björn Jónsson,\n"
     "James Hastings-Trew and John van Vliet (CC BY-SA); NASA MESSENGER,\n"
     "Cassini (CICLOPS), Earth Observatory and USGS data; the Milky Way by\n"
     "Axel Mellinger. Earth and Moon maps also from Marble "
     "(https://marble.kde.org)\n"
     "and XPlanet (https://xplanet.sourceforge.net): NASA imagery, public "
     "domain"},
    {"Image2",
     "credit2.png",
     {595, 145, 61, 53},
     "Label13",
     {589, 201},
     "https://www.qt.io",
     Look::Body,
     "Window and controls: the Qt toolkit"},
    {"Image3",
     "credit3.png",
     {584, 232, 78, 74},
     "Label15",
     {579, 309},
     "https://www.opengl.org",
     Look::Fitted,
     "3D engine: Heliovex's own, drawing with OpenGL through libepoxy;\n"
     "worlds in glTF read by nlohmann/json, maths by GLM"},
};

// Transparent and white, as labels on a panel are; headings in 13-pixel
// bold, the rest in the panel's font.
QLabel* addText(QWidget* panel, const char* name, QPoint at,
                const QString& text, Look look) {
  auto* label = new QLabel(panel);
  label->setObjectName(name);
  if (look == Look::Heading) label->setFont(sansFont(13, true));
  if (look == Look::Fitted) label->setFont(sansFont(10));
  label->move(at);
  setAutoSizedText(label, text);
  return label;
}

// The panel's background, beneath everything else on it.
constexpr const char* kBackground = "Image4";
constexpr const char* kBackgroundFile = "Image4.png";

// Fitted to `place`; it gets its picture when the panel shows (see
// holdPictures).
QLabel* addPicture(QWidget* panel, const char* name, QRect place) {
  auto* picture = new QLabel(panel);
  picture->setObjectName(name);
  picture->setGeometry(place);
  picture->setScaledContents(true);
  return picture;
}

// The pictures are read as the panel shows and let go as it hides: hidden
// from the start, it would hold about 1 MB for nothing. An empty label of
// the picture's size while a picture is missing.
void holdPictures(QWidget* panel, bool held) {
  const auto hold = [&](const char* name, const char* file) {
    auto* picture = panel->findChild<QLabel*>(name, Qt::FindDirectChildrenOnly);
    if (!held) {
      picture->clear();
    } else if (picture->pixmap().isNull()) {
      picture->setPixmap(QPixmap(QStringLiteral(":/pictures/") + file));
    }
  };
  hold(kBackground, kBackgroundFile);
  for (const Credit& credit : kCredits) hold(credit.picture, credit.file);
}

// Lays the contents on `panel`, beneath the separators made after them.
void buildHelpContents(QWidget* panel) {
  addPicture(panel, kBackground, panel->rect());
  for (const HelpText& text : kTexts) {
    addText(panel, text.name, text.at, text.text, text.look);
  }
  for (const Credit& credit : kCredits) {
    addPicture(panel, credit.picture, credit.place)->setToolTip(credit.source);
    addText(panel, credit.label, credit.labelAt, credit.address, credit.look)
        ->setToolTip(credit.source);
  }
}

}  // namespace

void TForm1::buildHelpPanel() {
  using Frame = ui::Panel::Frame;
  Panelhelp = makePanel(this, "Panelhelp", {0, 223, 695, 330}, Frame::Framed);
  Panelhelp->setFont(sansFont(11));
  buildHelpContents(Panelhelp);
  Panel3 = makePanel(Panelhelp, "Panel3", {320, 1, 1, 84}, Frame::Framed);
  Panel4 = makePanel(Panelhelp, "Panel4", {553, 1, 1, 84}, Frame::Framed);
  Panel5 = makePanel(Panelhelp, "Panel5", {320, 85, 234, 1}, Frame::Flat);
  Panel6 = makePanel(Panelhelp, "Panel6", {528, 86, 1, 243}, Frame::Framed);
  Panelhelp->hide();
}

void TForm1::showHelpPanel(bool shown) {
  holdPictures(Panelhelp, shown);
  Panelhelp->setVisible(shown);
}
