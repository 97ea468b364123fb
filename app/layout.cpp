// SPDX-License-Identifier: GPL-2.0-or-later
// The window's layout: every control at its pixel place, in stacking order
// (bottom first), with its caption, font, colours, range, initial state and
// the handler its events run. Labels and pictures are created before the
// other children of their parent so they lie beneath them.
#include <QGroupBox>
#include <QLabel>
#include <QMovie>
#include <QPushButton>
#include <QTimer>

#include "app/form.h"
#include "model/catalogue.h"
#include "panels/line_reveal.h"
#include "ui/panel.h"
#include "ui/radio_group.h"
#include "ui/track_bar.h"
#include "view/object_selection.h"

namespace {

using Frame = ui::Panel::Frame;

// The label takes its size from its text. The font is set before setAutoSizedText because the
// measuring there uses the label's current font; set afterwards, the size would fit the wrong
// font.
QLabel* makeLabel(QWidget* parent, const char* name, QPoint at,
                  const QString& text, QFont font) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  label->setFont(font);
  label->move(at);
  setAutoSizedText(label, text);
  return label;
}

// A label of a fixed size whose text wraps and is cut off at the bottom.
QLabel* makeTextBox(QWidget* parent, const char* name, QRect place,
                    const QString& text, QFont font) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  label->setFont(font);
  label->setGeometry(place);
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return label;
}

// A label of the size for a picture, still without it.
QLabel* makePictureFrame(QWidget* parent, const char* name, QRect place,
                         bool stretched) {
  auto* picture = new QLabel(parent);
  picture->setObjectName(name);
  picture->setGeometry(place);
  // Stretched, the picture is scaled to fill the label; otherwise it keeps its own size, starts at
  // the top left corner and is cut off at the label's edges.
  picture->setScaledContents(stretched);
  picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return picture;
}

// A picture from the program's resources; an empty label of the size while
// the picture is missing.
QLabel* makePicture(QWidget* parent, const char* name, QRect place,
                    const QString& file, bool stretched) {
  QLabel* picture = makePictureFrame(parent, name, place, stretched);
  picture->setPixmap(QPixmap(":/pictures/" + file));
  return picture;
}

ui::RadioGroup* makeRadioGroup(QWidget* parent, const char* name, QRect place,
                               const QString& caption, const QStringList& items,
                               int selected, bool enabled) {
  auto* group = new ui::RadioGroup(parent, caption, items);
  group->setObjectName(name);
  group->setGeometry(place);
  group->setItemIndex(selected);  // no handler is connected yet
  group->setEnabled(enabled);
  return group;
}

// Range and start position go in through the constructor, before connectHandlers installs a change
// handler, so building a bar runs none of the form's handlers.
ui::TrackBar* makeTrackBar(QWidget* parent, const char* name, QRect place,
                           int minimum, int maximum, int position) {
  auto* bar = new ui::TrackBar(parent, minimum, maximum, position);
  bar->setObjectName(name);
  bar->setGeometry(place);
  return bar;
}

}  // namespace

ui::Panel* makePanel(QWidget* parent, const char* name, QRect place,
                     Frame frame) {
  auto* panel = new ui::Panel(parent, frame);
  panel->setObjectName(name);
  panel->setGeometry(place);
  return panel;
}

// The size is in pixels, not points, so text keeps its proportion to the fixed pixel places
// whatever the screen's DPI. The style hint steers Qt to another sans-serif font where this family
// is not installed.
QFont sansFont(int pixels, bool bold) {
  QFont font("DejaVu Sans Condensed");
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

// The label's top left corner stays put and its right and bottom edges move with the text. Use
// this for later caption changes too: setText alone would leave the old size and could cut off a
// longer text.
void setAutoSizedText(QLabel* label, const QString& text) {
  label->setText(text);
  label->adjustSize();
}

// The order matters twice. Siblings stack in order of creation, so the menu area, made after the
// facts box at the same corner, lies over it. connectHandlers copies the control pointers into its
// tables, so it must follow every builder that sets one of them.
void TForm1::buildLayout() {
  setFont(sansFont(11));
  buildFactsBox();
  buildTitleBar();
  buildHelpPanel();
  buildMenuArea();
  Listfact = generalFacts();
  buildTimers();
  connectHandlers();
}

// makePanel has already set the panel's geometry, so rect() gives the picture the full 305 by 97.
// The text is made after the picture and so is drawn over it.
void TForm1::buildFactsBox() {
  Panel7 = makePanel(this, "Panel7", {0, 24, 305, 97}, Frame::Framed);
  Image6 = makePicture(Panel7, "Image6", Panel7->rect(), "Image6.png", true);
  Labelfact = makeTextBox(Panel7, "Labelfact", {4, 3, 298, 91}, "Some facts...",
                          sansFont(11));
}

void TForm1::buildTitleBar() {
  Panel2 = makePanel(this, "Panel2", {0, 0, 305, 25}, Frame::Flat);
  Label18 =
      makeLabel(Panel2, "Label18", {97, 1}, "Heliovex 3.7", sansFont(19, true));
  Button4 = new QPushButton("Menu on / off", Panel2);
  Button4->setObjectName("Button4");
  Button4->setGeometry(3, 3, 87, 21);
  // FormPaint reads this state: the engine is started while the button is still disabled, and
  // ResetModel runs on paints until it is enabled. Enabling it here would skip the engine start.
  Button4->setEnabled(false);
}

// The preferences panel comes last because it shares its place with the selector and the info box:
// it spans columns 199 to 694 and must lie above both when shown.
void TForm1::buildMenuArea() {
  Panelmenu = makePanel(this, "Panelmenu", {0, 24, 696, 193}, Frame::Flat);
  buildMenu();
  buildObjectSelector();
  buildInfoBox();
  buildPreferences();
}

void TForm1::buildMenu() {
  Panel1 = makePanel(Panelmenu, "Panel1", {0, 6, 201, 185}, Frame::Framed);
  // The buttons below set no font of their own and inherit this one from the panel.
  Panel1->setFont(sansFont(11));
  Image5 = makePicture(Panel1, "Image5", Panel1->rect(), "Image5.png", true);
  Label1 = makeLabel(Panel1, "Label1", {38, 25}, kAuthorNotice, sansFont(11));
  Label2 = makeLabel(Panel1, "Label2", {28, 40}, "Homepage: heliovex.org",
                     sansFont(11));
  Label3 =
      makeLabel(Panel1, "Label3", {39, 9}, "Heliovex 3.7", sansFont(11, true));
  Label25 = makeLabel(Panel1, "Label25", {12, 56}, "E-mail: info@heliovex.org",
                      sansFont(11));
  struct ButtonSpec {
    // A reference to the form's own member pointer, so the loop below fills in Button1 and the
    // others by assigning through it, even though the table is const.
    QPushButton*& button;
    const char* name;
    QRect place;
    const char* caption;
  };
  const ButtonSpec buttons[] = {
      {Button1, "Button1", {26, 156, 149, 19}, "Quit"},
      {Button2,
       "Button2",
       {26, 133, 149, 21},
       "Help / Hint / Credits on / OFF"},
      {Button5, "Button5", {26, 98, 149, 21}, "Preferences on / OFF"},
      {Freezebutton, "Freezebutton", {26, 75, 149, 21}, "Freeze All on / OFF"},
  };
  for (const ButtonSpec& entry : buttons) {
    entry.button = new QPushButton(entry.caption, Panel1);
    entry.button->setObjectName(entry.name);
    entry.button->setGeometry(entry.place);
  }
}

// The items keep the order of view::kObjectItems, so an item index in RGobj is also an index into
// that table. Reordering the table reorders the selector.
void TForm1::buildObjectSelector() {
  QStringList items;
  for (const view::ObjectItem& item : view::kObjectItems) {
    items.append(item.Caption);
  }
  RGobj = new ui::RadioGroup(Panelmenu,
                             "Select object and explore the Solar System",
                             items, 3, ui::RadioGroup::Frame::ThreeD);
  RGobj->setObjectName("RGobj");
  RGobj->setGeometry(199, 1, 289, 190);
  RGobj->setFont(sansFont(11));
  // The info box does not exist yet at this point. Setting the index is harmless to it because
  // RGobj gets its click handler later, in connectHandlers.
  RGobj->setItemIndex(0);
}

// Creation order gives the layers: stars at the bottom, then the portraits, the line picture, the
// rolling text and the name on top.
void TForm1::buildInfoBox() {
  GBobj = new QGroupBox("Selected object", Panelmenu);
  GBobj->setObjectName("GBobj");
  GBobj->setGeometry(486, 1, 209, 190);
  GBobj->setFont(sansFont(11));
  QPalette whiteOnBlack = GBobj->palette();
  whiteOnBlack.setColor(QPalette::Window, Qt::black);
  whiteOnBlack.setColor(QPalette::WindowText, Qt::white);
  GBobj->setPalette(whiteOnBlack);
  GBobj->setAutoFillBackground(true);
  // The platform draws a group box frame in a shade of the background,
  // which on black leaves it unseen: the box takes the selector's frame.
  GBobj->setStyleSheet(ui::frameStyle(ui::RadioGroup::Frame::ThreeD));
  bigstars =
      makePicture(GBobj, "bigstars", {4, 15, 200, 170}, "bigstars.png", false);
  // Each body's portrait is read when it shows (see PresentSelection).
  const auto picture = [this](int body, QRect place, bool stretched) {
    QLabel* label =
        makePictureFrame(GBobj, kBodyPictures[body].control, place, stretched);
    label->hide();
    return this->*kBodyPictureLabels[body] = label;
  };
  // This call has to come before the movie is made, since it sets the `sun` label that the movie
  // takes as its parent and is shown in.
  picture(kSun, {59, 20, 117, 105}, true);
  // The empty format lets Qt detect the file's type itself. With `sun` as parent, the movie is
  // deleted together with its label.
  sunMovie = new QMovie(
      QStringLiteral(":/pictures/") + kBodyPictures[kSun].file, {}, sun);
  sun->setMovie(sunMovie);
  sunMovie->start();
  // Starts after kSun, whose label is already made with its own place and scaling. A body numbered
  // below kSun would get no label.
  for (int body = kSun + 1; body < kBodyCount; ++body) {
    picture(body, {43, 16, 150, 112}, false);
  }
  lines = makePicture(GBobj, "lines", {6, 33, 115, panels::kLinePictureHeight},
                      "lines.png", false);
  rolltext = makeTextBox(GBobj, "rolltext", {8, 33, 113, 153}, "...",
                         sansFont(11, true));
  Name = makeLabel(GBobj, "Name", {8, 16}, "...", sansFont(13, true));
  // Under a style sheet the box's palette no longer reaches its labels.
  for (QLabel* label : GBobj->findChildren<QLabel*>()) {
    label->setPalette(whiteOnBlack);
  }
}

// The slider captions are typed with the starting values in brackets, such as 75 for ModelScale,
// 90 for ZoomScale and 20 for RotateSpeed. Changing a bar's start position below means changing
// its caption as well.
void TForm1::buildPreferences() {
  Panelpref =
      makePanel(Panelmenu, "Panelpref", {199, 6, 496, 185}, Frame::Framed);
  Panelpref->setFont(sansFont(11));
  QWidget* p = Panelpref;
  Labeldist = makeLabel(p, "Labeldist", {255, 119},
                        "MIN---Height of View (0)---MAX", sansFont(11));
  LabelSpeed =
      makeLabel(p, "LabelSpeed", {226, 56},
                "MIN---Orbit Speed / Distance (100)---MAX", sansFont(11));
  ModelLabel = makeLabel(p, "ModelLabel", {260, 88},
                         "MIN---Model Scale (75)---MAX", sansFont(11));
  ZoomLabel = makeLabel(p, "ZoomLabel", {20, 150},
                        "MIN---Zoom Scale (90)---MAX", sansFont(11));
  RotateLabel = makeLabel(p, "RotateLabel", {12, 119},
                          "MIN---Rotation Speed (20)---MAX", sansFont(11));
  // In both lists index 0 is On and index 1 is Off, so the groups below that start at 1 start
  // switched off. startEngine relies on the same order when it sets RG3D.
  const QStringList onOff = {"On", "Off"};
  const QStringList fastSlow = {"On (Fast Comp.)", "Off (Slow Comp.)"};
  RG3D = makeRadioGroup(p, "RG3D", {4, 3, 60, 46}, "3D-Card", onOff, 1, true);
  RGGFX = makeRadioGroup(p, "RGGFX", {62, 3, 91, 46}, " GFX Resolution",
                         {"800x600", "1024x768"}, 0, false);
  // RGWorld covers their lowest two rows: their frames close above it.
  RG3D->raiseFrameBottom(2);
  // Both groups fill rows 3 to 48 (3 + 46 - 1) and RGWorld begins at row 47, which hides rows 47
  // and 48, hence 2.
  RGGFX->raiseFrameBottom(2);
  RGSun =
      new ui::RadioGroup(p, " Sun ", onOff, 1, ui::RadioGroup::Frame::ThreeD);
  RGSun->setObjectName("RGSun");
  RGSun->setGeometry(175, 3, 44, 46);
  RGSun->setItemIndex(1);
  RGSun->setEnabled(false);
  RGAtmos = makeRadioGroup(p, "RGAtmos", {267, 3, 110, 46}, "Atmosphere",
                           fastSlow, 1, false);
  Angledist =
      makeTrackBar(p, "Angledist", {176, 132, 313, 20}, -10000, 10000, 0);
  TrackSpeed =
      makeTrackBar(p, "TrackSpeed", {176, 70, 313, 20}, 0, 10000, 1000);
  // Both scale bars start their range at 2, so neither scale can be dragged down to zero.
  ModelScale = makeTrackBar(p, "ModelScale", {176, 101, 313, 20}, 2, 1000, 75);
  ZoomScale = makeTrackBar(p, "ZoomScale", {10, 163, 159, 20}, 2, 150, 90);
  RGObjectsVisible = makeRadioGroup(p, "RGObjectsVisible", {377, 3, 109, 46},
                                    "All Objects Visible", fastSlow, 1, true);
  ButtonSave = new QPushButton("Save Changes", p);
  ButtonSave->setObjectName("ButtonSave");
  ButtonSave->setGeometry(339, 153, 149, 25);
  Button8 = new QPushButton("Reset All Preferences", p);
  Button8->setObjectName("Button8");
  Button8->setGeometry(184, 153, 149, 25);
  RGWorld = makeRadioGroup(
      p, "RGWorld", {4, 47, 160, 46}, "True Worlds (Restarts Program)",
      {"On (Very Fast Computer)", "Off (Slow Computer)"}, 1, true);
  // Panel13 runs three rows above its bottom: its frame closes on that line.
  RGWorld->raiseFrameBottom(3);
  // RGWorld fills rows 47 to 92 and Panel13 lies on row 89, so the 3 above is 92 - 89.
  RotateSpeed = makeTrackBar(p, "RotateSpeed", {11, 132, 158, 20}, 0, 100, 20);
  RGLight = makeRadioGroup(p, "RGLight", {157, 3, 104, 46}, "Light and Shadow",
                           fastSlow, 1, false);
  // Three panels one pixel thick serve as dividing lines and join into one step: Panel13 runs
  // along row 89 to column 169, Panel9 climbs that column from row 89 to row 48, and Panel8 goes
  // right from there. Moving one means moving the others.
  Panel8 = makePanel(p, "Panel8", {169, 48, 328, 1}, Frame::Framed);
  Panel9 = makePanel(p, "Panel9", {169, 48, 1, 42}, Frame::Framed);
  Panel13 = makePanel(p, "Panel13", {0, 89, 170, 1}, Frame::Framed);
  buildBankAngle();
  // Hiding the panel hides its children with it; they appear again when it is shown, apart from
  // those hidden on their own, such as Panelfreeze.
  Panelpref->hide();
}

// Panelfreeze spans rows 56 to 116 of the preferences, over the orbit speed and model scale
// sliders. It is built after them so that, when shown, it covers them and takes their mouse input.
void TForm1::buildBankAngle() {
  Panelfreeze =
      makePanel(Panelpref, "Panelfreeze", {175, 56, 313, 61}, Frame::Flat);
  Panelfreeze->setFont(sansFont(13, true));
  Label33 = makeLabel(Panelfreeze, "Label33", {103, 2}, "Freeze All is On",
                      sansFont(13, true));
  LabelBank = makeLabel(Panelfreeze, "LabelBank", {88, 24},
                        "MIN---Bank Angle (0)---MAX", sansFont(11));
  Bankbar =
      makeTrackBar(Panelfreeze, "Bankbar", {53, 41, 209, 20}, -180, 180, 0);
  // An explicit hide, so showing Panelpref does not bring this panel up with it.
  Panelfreeze->hide();
}

// Intervals are in milliseconds: 100 gives about ten ticks a second, 10000 one every ten seconds.
// The timers are set up here but not started.
void TForm1::buildTimers() {
  const auto makeTimer = [this](const char* name, int interval) {
    auto* timer = new QTimer(this);
    timer->setObjectName(name);
    timer->setInterval(interval);
    return timer;
  };
  Timer2 = makeTimer("Timer2", 100);
  Timerfact = makeTimer("Timerfact", 10000);
  TimerLines = makeTimer("TimerLines", 100);
}

// Every event runs exactly the handler its control names, guarded; no other
// control has a handler (Angledist and Bankbar are read by the frame tick).
void TForm1::connectHandlers() {
  using Handler = void (TForm1::*)();
  // Wraps a member function in a callable without arguments that runs it through runGuarded, so an
  // exception ends in a message box and does not escape into Qt's event loop. The handler is
  // captured by value because the tables below are gone when the event arrives.
  const auto guarded = [this](Handler handler) {
    return [this, handler] {
      runGuarded([this, handler] { (this->*handler)(); });
    };
  };
  const std::pair<QPushButton*, Handler> buttons[] = {
      {Button4, &TForm1::Button4Click},
      {Freezebutton, &TForm1::FreezebuttonClick},
      {Button5, &TForm1::Button5Click},
      {Button2, &TForm1::Button2Click},
      {Button1, &TForm1::Button1Click},
      {Button8, &TForm1::Button8Click},
      {ButtonSave, &TForm1::ButtonSaveClick},
  };
  for (const auto& [button, handler] : buttons) {
    // With the form as context object, Qt drops the connection when the form is destroyed. The
    // checked flag that clicked carries is ignored.
    connect(button, &QPushButton::clicked, this, guarded(handler));
  }
  const std::pair<ui::RadioGroup*, Handler> groups[] = {
      {RGobj, &TForm1::RGobjClick},
      {RG3D, &TForm1::RG3DClick},
      {RGWorld, &TForm1::RGWorldClick},
      {RGGFX, &TForm1::RGGFXClick},
      {RGLight, &TForm1::RGLightClick},
      {RGSun, &TForm1::RGSunClick},
      {RGAtmos, &TForm1::RGAtmosClick},
      {RGObjectsVisible, &TForm1::RGObjectsVisibleClick},
  };
  for (const auto& [group, handler] : groups) {
    // From here on, setting a group's index from code can run its handler too, as startEngine does
    // with RG3D. Inside another guarded handler, a failure then passes to the outer one.
    group->setClickHandler(guarded(handler));
  }
  const std::pair<ui::TrackBar*, Handler> bars[] = {
      {TrackSpeed, &TForm1::TrackSpeedChange},
      {ModelScale, &TForm1::ModelScaleChange},
      {RotateSpeed, &TForm1::RotateSpeedChange},
      {ZoomScale, &TForm1::ZoomScaleChange},
  };
  for (const auto& [bar, handler] : bars) {
    bar->setChangeHandler(guarded(handler));
  }
  const std::pair<QTimer*, Handler> timers[] = {
      {Timer2, &TForm1::Timer2Timer},
      {Timerfact, &TForm1::TimerfactTimer},
      {TimerLines, &TForm1::TimerLinesTimer},
  };
  for (const auto& [timer, handler] : timers) {
    connect(timer, &QTimer::timeout, this, guarded(handler));
  }
}
