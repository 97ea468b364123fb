// SPDX-License-Identifier: GPL-2.0-or-later
// The window as built: every control's place, parent, caption, state,
// items and range, the stacking facts the panel toggles rely on, and the
// general facts.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include "tests/support/form_fixture.h"
#include "ui/panel.h"
#include "ui/radio_group.h"
#include "ui/track_bar.h"

namespace test {
namespace {

using Frame = ui::Panel::Frame;

// Compares a newly built window with tables of literal values, before the first paint and before
// saved settings reach the controls. The constructor makes the window, so the tests go straight to
// form. A table test walks its cases and names the widget in the trace, and the stacking tests
// compare places among siblings through stackIndex. Places are relative to the parent, so moving a
// panel leaves its children's rows as they are. Apart from the test that looks for the widget
// under a point, the window is not shown.
class LayoutTest : public FormTest {
 protected:
  LayoutTest() { makeForm(); }
  // The place of a sibling in its parent's stacking order (0: bottom).
  static int stackIndex(const QWidget* widget) {
    // Qt keeps child widgets in stacking order, and raising one moves it to the end of the list.
    // The list also holds children that are no widgets, so an index means something only against
    // that of a sibling. The widget must have a parent.
    return static_cast<int>(widget->parentWidget()->children().indexOf(
        const_cast<QWidget*>(widget)));
  }
};

TEST_F(LayoutTest, TheWindowIsFramelessWithItsCaptionFontAndCursor) {
  EXPECT_TRUE(form->windowFlags() & Qt::FramelessWindowHint);
  // One author notice, in the caption and on the menu.
  EXPECT_EQ(form->windowTitle(), "Heliovex (c) 2026 Heliovex team");
  EXPECT_EQ(form->Label1->text(), "(c) 2026 Heliovex team");
  EXPECT_EQ(form->cursor().shape(), Qt::CrossCursor);
  // Holds only for a font sized in pixels; one sized in points reports -1 here.
  EXPECT_EQ(form->font().pixelSize(), 11);
  // QFontInfo tells which font was really found, not the one asked for, so the result also depends
  // on the fonts installed.
  EXPECT_TRUE(QFontInfo(form->font()).family().contains("Sans"));
}

TEST_F(LayoutTest, PanelsLieAtTheirPlacesWithTheirFramesAndVisibility) {
  struct Case {
    ui::Panel* panel;
    QWidget* parent;
    QRect place;
    Frame frame;
    bool shown;
  };
  const Case cases[] = {
      {form->Panel2, form.get(), {0, 0, 305, 25}, Frame::Flat, true},
      {form->Panel7, form.get(), {0, 24, 305, 97}, Frame::Framed, true},
      {form->Panelhelp, form.get(), {0, 223, 695, 330}, Frame::Framed, false},
      {form->Panelmenu, form.get(), {0, 24, 696, 193}, Frame::Flat, true},
      {form->Panel1, form->Panelmenu, {0, 6, 201, 185}, Frame::Framed, true},
      {form->Panelpref,
       form->Panelmenu,
       {199, 6, 496, 185},
       Frame::Framed,
       false},
      {form->Panelfreeze,
       form->Panelpref,
       {175, 56, 313, 61},
       Frame::Flat,
       false},
      {form->Panel3, form->Panelhelp, {320, 1, 1, 84}, Frame::Framed, true},
      {form->Panel4, form->Panelhelp, {553, 1, 1, 84}, Frame::Framed, true},
      {form->Panel5, form->Panelhelp, {320, 85, 234, 1}, Frame::Flat, true},
      {form->Panel6, form->Panelhelp, {528, 86, 1, 243}, Frame::Framed, true},
      {form->Panel8, form->Panelpref, {169, 48, 328, 1}, Frame::Framed, true},
      {form->Panel9, form->Panelpref, {169, 48, 1, 42}, Frame::Framed, true},
      {form->Panel13, form->Panelpref, {0, 89, 170, 1}, Frame::Framed, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.panel->objectName().toStdString());
    EXPECT_EQ(c.panel->parentWidget(), c.parent);
    // Relative to the parent: Panelfreeze at (175, 56) lies in Panelpref at (199, 6), which lies
    // in Panelmenu at (0, 24), so its corner is at (374, 86) in the window.
    EXPECT_EQ(c.panel->geometry(), c.place);
    EXPECT_EQ(c.panel->frame(), c.frame);
    // isVisible() would be false for every child while the window itself is not shown; isHidden()
    // tells whether the panel itself is hidden.
    EXPECT_EQ(!c.panel->isHidden(), c.shown);
    EXPECT_EQ(c.panel->palette().color(QPalette::Window), QColor(Qt::black));
  }
  // A group box and no ui::Panel, so it stands outside the table. It starts at x 486 while RGobj
  // reaches to 487, so the two overlap by two columns.
  EXPECT_EQ(form->GBobj->geometry(), QRect(486, 1, 209, 190));
  EXPECT_EQ(form->GBobj->title(), "Selected object");
  EXPECT_EQ(form->GBobj->parentWidget(), form->Panelmenu);
}

TEST_F(LayoutTest, ButtonsHaveTheirPlacesCaptionsAndStates) {
  struct Case {
    QPushButton* button;
    QWidget* parent;
    QRect place;
    const char* caption;
    bool enabled;
  };
  const Case cases[] = {
      {form->Button4, form->Panel2, {3, 3, 87, 21}, "Menu on / off", false},
      {form->Freezebutton,
       form->Panel1,
       {26, 75, 149, 21},
       "Freeze All on / OFF",
       true},
      {form->Button5,
       form->Panel1,
       {26, 98, 149, 21},
       "Preferences on / OFF",
       true},
      {form->Button2,
       form->Panel1,
       {26, 133, 149, 21},
       "Help / Hint / Credits on / OFF",
       true},
      {form->Button1, form->Panel1, {26, 156, 149, 19}, "Quit", true},
      {form->Button8,
       form->Panelpref,
       {184, 153, 149, 25},
       "Reset All Preferences",
       true},
      {form->ButtonSave,
       form->Panelpref,
       {339, 153, 149, 25},
       "Save Changes",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    EXPECT_EQ(c.button->parentWidget(), c.parent);
    EXPECT_EQ(c.button->geometry(), c.place);
    // "on / OFF" has to agree with the panels' first state: Panelfreeze, Panelpref and Panelhelp
    // start hidden. The handlers of these three buttons rewrite the caption on a click, while
    // Button4Click leaves its own alone.
    EXPECT_EQ(c.button->text(), c.caption);
    // A widget in a disabled parent counts as disabled too, so a true here also vouches for the
    // panels around the button.
    EXPECT_EQ(c.button->isEnabled(), c.enabled);
  }
}

TEST_F(LayoutTest, RadioGroupsHaveTheirPlacesItemsAndStates) {
  const QStringList onOff = {"On", "Off"};
  const QStringList fastSlow = {"On (Fast Comp.)", "Off (Slow Comp.)"};
  struct Case {
    ui::RadioGroup* group;
    QWidget* parent;
    QRect place;
    const char* caption;
    QStringList items;
    int selected;
    bool enabled;
  };
  const Case cases[] = {
      {form->RG3D, form->Panelpref, {4, 3, 60, 46}, "3D-Card", onOff, 1, true},
      {form->RGWorld,
       form->Panelpref,
       {4, 47, 160, 46},
       "True Worlds (Restarts Program)",
       {"On (Very Fast Computer)", "Off (Slow Computer)"},
       1,
       true},
      {form->RGGFX,
       form->Panelpref,
       {62, 3, 91, 46},
       " GFX Resolution",
       {"800x600", "1024x768"},
       0,
       false},
      {form->RGLight,
       form->Panelpref,
       {157, 3, 104, 46},
       "Light and Shadow",
       fastSlow,
       1,
       false},
      {form->RGSun,
       form->Panelpref,
       {175, 3, 44, 46},
       " Sun ",
       onOff,
       1,
       false},
      {form->RGAtmos,
       form->Panelpref,
       {267, 3, 110, 46},
       "Atmosphere",
       fastSlow,
       1,
       false},
      {form->RGObjectsVisible,
       form->Panelpref,
       {377, 3, 109, 46},
       "All Objects Visible",
       fastSlow,
       1,
       true},
      {form->RGobj,
       form->Panelmenu,
       {199, 1, 289, 190},
       "Select object and explore the Solar System",
       {"ALL",    "SUN (facts)", "MERCURY", "VENUS",   "TELLUS",    "Moon",
        "MARS",   "JUPITER",     "Io",      "Europa",  "Ganymedes", "Callisto",
        "SATURN", "Rhea",        "Titan",   "Japetus", "URANUS",    "NEPTUNE",
        "Triton", "PLUTO",       "Charon"},
       0,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    EXPECT_EQ(c.group->parentWidget(), c.parent);
    EXPECT_EQ(c.group->geometry(), c.place);
    // Compared to the character, including the leading space of " GFX Resolution" and the spaces
    // around "Sun".
    EXPECT_EQ(c.group->title(), c.caption);
    QStringList items;
    for (int i = 0; i < c.group->itemCount(); ++i) {
      items << c.group->button(i)->text();
    }
    // The order matters as much as the words: code and settings file know an item by its index. In
    // the On and Off groups 0 is On, and in RGobj 7 is JUPITER.
    EXPECT_EQ(items, c.items);
    // The choice as built. RGLight starts at 1, Off, and moves to 0 only when the options of the
    // small world are applied.
    EXPECT_EQ(c.group->itemIndex(), c.selected);
    EXPECT_EQ(c.group->isEnabled(), c.enabled);
    // The selector's 21 items need three columns; the other groups have two items in one column.
    EXPECT_EQ(c.group->columns(), c.group == form->RGobj ? 3 : 1);
  }
}

TEST_F(LayoutTest, TrackBarsHaveTheirPlacesAndRanges) {
  struct Case {
    ui::TrackBar* bar;
    QWidget* parent;
    QRect place;
    int minimum, maximum, position;
  };
  const Case cases[] = {
      {form->TrackSpeed, form->Panelpref, {176, 70, 313, 20}, 0, 10000, 1000},
      {form->ModelScale, form->Panelpref, {176, 101, 313, 20}, 2, 1000, 75},
      {form->Angledist, form->Panelpref, {176, 132, 313, 20}, -10000, 10000, 0},
      {form->RotateSpeed, form->Panelpref, {11, 132, 158, 20}, 0, 100, 20},
      {form->ZoomScale, form->Panelpref, {10, 163, 159, 20}, 2, 150, 90},
      {form->Bankbar, form->Panelfreeze, {53, 41, 209, 20}, -180, 180, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bar->objectName().toStdString());
    EXPECT_EQ(c.bar->parentWidget(), c.parent);
    EXPECT_EQ(c.bar->geometry(), c.place);
    EXPECT_EQ(c.bar->minimum(), c.minimum);
    EXPECT_EQ(c.bar->maximum(), c.maximum);
    // The five sliders that have a settings line start at its fallback value: 0 for Angledist,
    // 1000, 75, 90 and 20. Bankbar has no line; the freeze button sets it to 0 on every click.
    EXPECT_EQ(c.bar->position(), c.position);
    // A widget without a cursor of its own reports its parent's, and the window's is a cross, so
    // the hand shows that the slider has its own.
    EXPECT_EQ(c.bar->cursor().shape(), Qt::PointingHandCursor);
  }
}

TEST_F(LayoutTest, LabelsHaveTheirPlacesCaptionsAndFonts) {
  struct Case {
    QLabel* label;
    QWidget* parent;
    QPoint at;
    const char* caption;  // nullptr: the implementer's text
    int pixels;
    bool bold;
  };
  const Case cases[] = {
      {form->Labelfact, form->Panel7, {4, 3}, "Some facts...", 11, false},
      {form->Label18, form->Panel2, {97, 1}, "Heliovex 3.7", 19, true},
      {form->Label3, form->Panel1, {39, 9}, "Heliovex 3.7", 11, true},
      {form->Label1, form->Panel1, {38, 25}, nullptr, 11, false},
      {form->Label2, form->Panel1, {28, 40}, nullptr, 11, false},
      {form->Label25, form->Panel1, {12, 56}, nullptr, 11, false},
      {form->Name, form->GBobj, {8, 16}, "...", 13, true},
      {form->rolltext, form->GBobj, {8, 33}, "...", 11, true},
      {form->LabelSpeed,
       form->Panelpref,
       {226, 56},
       "MIN---Orbit Speed / Distance (100)---MAX",
       11,
       false},
      {form->ModelLabel,
       form->Panelpref,
       {260, 88},
       "MIN---Model Scale (75)---MAX",
       11,
       false},
      {form->Labeldist,
       form->Panelpref,
       {255, 119},
       "MIN---Height of View (0)---MAX",
       11,
       false},
      {form->RotateLabel,
       form->Panelpref,
       {12, 119},
       "MIN---Rotation Speed (20)---MAX",
       11,
       false},
      {form->ZoomLabel,
       form->Panelpref,
       {20, 150},
       "MIN---Zoom Scale (90)---MAX",
       11,
       false},
      {form->LabelBank,
       form->Panelfreeze,
       {88, 24},
       "MIN---Bank Angle (0)---MAX",
       11,
       false},
      {form->Label33,
       form->Panelfreeze,
       {103, 2},
       "Freeze All is On",
       13,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label->objectName().toStdString());
    EXPECT_EQ(c.label->parentWidget(), c.parent);
    // Only the corner is compared here; the sizes that matter, those of the two wrapping labels,
    // follow after the loop.
    EXPECT_EQ(c.label->pos(), c.at);
    if (c.caption) {
      // The number in a slider's caption is its first position, except for the orbit speed:
      // TrackSpeed stands at 1000 and its caption says 100.
      EXPECT_EQ(c.label->text(), c.caption);
    }
    // This is what remains to check for the rows with a null caption: some text has to be there.
    EXPECT_FALSE(c.label->text().isEmpty());
    EXPECT_EQ(c.label->font().pixelSize(), c.pixels);
    EXPECT_EQ(c.label->font().bold(), c.bold);
    EXPECT_EQ(c.label->palette().color(QPalette::WindowText),
              QColor(Qt::white));
  }
  // Wrapped text needs a fixed box. From (4, 3) this one reaches to (302, 94), inside Panel7 with
  // its 305 by 97 pixels.
  EXPECT_EQ(form->Labelfact->size(), QSize(298, 91));
  EXPECT_TRUE(form->Labelfact->wordWrap());
  // From (8, 33) this reaches to (121, 186), inside the 209 by 190 pixels of GBobj.
  EXPECT_EQ(form->rolltext->size(), QSize(113, 153));
  EXPECT_TRUE(form->rolltext->wordWrap());
  EXPECT_TRUE(form->Label2->text().startsWith("Homepage: "));
  EXPECT_TRUE(form->Label25->text().startsWith("E-mail: "));
}

TEST_F(LayoutTest, PicturesLieInTheInfoBoxHiddenUntilChosen) {
  const std::vector<QLabel*> portraits = {
      form->mercury,   form->Venus,    form->tellus, form->Moon,
      form->Mars,      form->Jupiter,  form->Saturn, form->Uranus,
      form->Neptune,   form->Pluto,    form->io,     form->europa,
      form->ganymedes, form->callisto, form->rhea,   form->titan,
      form->japetus,   form->triton,   form->charon};
  for (QLabel* portrait : portraits) {
    SCOPED_TRACE(portrait->objectName().toStdString());
    EXPECT_EQ(portrait->parentWidget(), form->GBobj);
    // The 19 portraits share one rectangle, so two shown together would cover each other.
    EXPECT_EQ(portrait->geometry(), QRect(43, 16, 150, 112));
    EXPECT_TRUE(portrait->isHidden());
  }
  // The sun is smaller than the portraits but lies within their rectangle: x 59 to 176 in 43 to
  // 193, y 20 to 125 in 16 to 128.
  EXPECT_EQ(form->sun->geometry(), QRect(59, 20, 117, 105));
  EXPECT_TRUE(form->sun->isHidden());
  // The picture is stretched to the label, so the geometry above sets the size it is seen at.
  EXPECT_TRUE(form->sun->hasScaledContents());
  EXPECT_EQ(form->bigstars->geometry(), QRect(4, 15, 200, 170));
  EXPECT_EQ(form->lines->geometry(), QRect(6, 33, 115, 146));
  // rect() starts at (0, 0), so equality means that the picture fills its panel from corner to
  // corner.
  EXPECT_EQ(form->Image6->geometry(), form->Panel7->rect());
  EXPECT_EQ(form->Image5->geometry(), form->Panel1->rect());
  // bigstars beneath every other picture, lines beneath rolltext
  EXPECT_LT(stackIndex(form->bigstars), stackIndex(form->sun));
  // Together with the check before it, this gives the order bigstars, sun, mercury from the bottom
  // up.
  EXPECT_LT(stackIndex(form->sun), stackIndex(form->mercury));
  // The two overlap almost wholly, so in the other order the lines would be drawn over the text.
  EXPECT_LT(stackIndex(form->lines), stackIndex(form->rolltext));
}

TEST_F(LayoutTest, TheStackingHidesTheSunOptionAndTheFactsBox) {
  // RGSun lies wholly inside RGLight, which comes later.
  EXPECT_TRUE(form->RGLight->geometry().contains(form->RGSun->geometry()));
  // Lying inside is not enough: only the later sibling is drawn on top and gets the mouse.
  EXPECT_LT(stackIndex(form->RGSun), stackIndex(form->RGLight));
  // The menu area covers the facts box.
  EXPECT_TRUE(form->Panelmenu->geometry().contains(form->Panel7->geometry()));
  // The facts box counts as shown from the start, yet it comes into view only when Button4 hides
  // Panelmenu.
  EXPECT_LT(stackIndex(form->Panel7), stackIndex(form->Panelmenu));
  // The preferences lie over the object selector and the info box.
  EXPECT_GT(stackIndex(form->Panelpref), stackIndex(form->RGobj));
  // Button5Click also hides the selector and the info box while the preferences are open, and
  // brings both back afterwards.
  EXPECT_GT(stackIndex(form->Panelpref), stackIndex(form->GBobj));
  // The bank angle panel comes last on the preferences and covers the
  // orbit speed slider, its caption and the upper 16 pixels of the model
  // scale slider.
  EXPECT_EQ(form->Panelpref->children().last(), form->Panelfreeze);
  // All three widgets are children of Panelpref, so their rectangles can be compared directly.
  // This one spans x 175 to 487 and y 56 to 116.
  const QRect freeze = form->Panelfreeze->geometry();
  EXPECT_TRUE(freeze.contains(form->LabelSpeed->geometry()));
  EXPECT_EQ(freeze.intersected(form->TrackSpeed->geometry()).height(), 20);
  // The slider spans x 176 to 488, one column further than the panel, so 312 of its 313 columns
  // are covered.
  EXPECT_GE(freeze.intersected(form->TrackSpeed->geometry()).width(), 312);
  // The slider spans y 101 to 120 and the panel ends at 116, which leaves the lower four rows
  // free.
  EXPECT_EQ(freeze.intersected(form->ModelScale->geometry()).height(), 16);
}

TEST_F(LayoutTest, UnderTheRealMousePointTheSunOptionCannotBeClicked) {
  // Panelpref starts hidden, and childAt() passes over hidden children.
  form->Panelpref->show();
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  const QRect sunPlace = form->RGSun->geometry();
  // Three points on the diagonal of RGSun, the outer two drawn in by two pixels: (177, 5), (196,
  // 25) and (216, 46).
  for (const QPoint at : {sunPlace.topLeft() + QPoint(2, 2), sunPlace.center(),
                          sunPlace.bottomRight() - QPoint(2, 2)}) {
    QWidget* hit = form->Panelpref->childAt(at);
    ASSERT_NE(hit, nullptr);
    // childAt() returns the innermost widget, which may be a radio button inside RGLight instead
    // of the group itself.
    EXPECT_TRUE(hit == form->RGLight || form->RGLight->isAncestorOf(hit));
  }
}

TEST_F(LayoutTest, TimersStartStoppedAtTheirIntervals) {
  const std::pair<QTimer*, int> timers[] = {
      {form->Timer2, 100}, {form->Timerfact, 10000}, {form->TimerLines, 100}};
  for (const auto& [timer, interval] : timers) {
    SCOPED_TRACE(timer->objectName().toStdString());
    // An interval alone does not start a timer, so building the window must leave all three at
    // rest.
    EXPECT_FALSE(timer->isActive());
    // In milliseconds: the facts timer fires every ten seconds once started, the other two ten
    // times a second.
    EXPECT_EQ(timer->interval(), interval);
  }
}

TEST_F(LayoutTest, FifteenGeneralFactsOfTheirLength) {
  ASSERT_EQ(form->Listfact.size(), 15);
  for (const QString& fact : form->Listfact) {
    SCOPED_TRACE(fact.toStdString());
    // A run of spaces or line breaks separates once, and blanks at either end add no empty word: "
    // a  b " counts as two.
    const auto words =
        fact.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
    EXPECT_GE(words.size(), 26);
    EXPECT_LE(words.size(), 80);
    // Counts UTF-16 units, blanks and punctuation included, so it bounds the text apart from the
    // word count.
    EXPECT_GE(fact.size(), 187);
    EXPECT_LE(fact.size(), 436);
  }
}

}  // namespace
}  // namespace test
