// SPDX-License-Identifier: GPL-2.0-or-later
// Where the window's controls lie on the screen. The window covers the
// screen from its top-left corner, so the layout's positions, added up
// through the parents, are screen pixels.
#pragma once

#include <QPoint>
#include <QRect>

namespace e2e::places {

// Parents.
constexpr QPoint kMenuArea{0, 24};                             // Panelmenu
constexpr QPoint kMenu = kMenuArea + QPoint(0, 6);             // Panel1
constexpr QPoint kInfoBox = kMenuArea + QPoint(486, 1);        // GBobj
constexpr QPoint kPreferences = kMenuArea + QPoint(199, 6);    // Panelpref
constexpr QPoint kBankAngle = kPreferences + QPoint(175, 56);  // Panelfreeze
constexpr QPoint kHelp{0, 223};                                // Panelhelp

constexpr QPoint centre(QRect r) {
  return {r.left() + r.width() / 2, r.top() + r.height() / 2};
}
constexpr QRect at(QPoint parent, QRect r) { return r.translated(parent); }

// Buttons.
constexpr QRect kMenuButton{3, 3, 87, 21};  // on Panel2 at 0, 0
constexpr QRect kFreezeButton = at(kMenu, {26, 75, 149, 21});
constexpr QRect kPreferencesButton = at(kMenu, {26, 98, 149, 21});
constexpr QRect kHelpButton = at(kMenu, {26, 133, 149, 21});
constexpr QRect kQuitButton = at(kMenu, {26, 156, 149, 19});
constexpr QRect kResetButton = at(kPreferences, {184, 153, 149, 25});
constexpr QRect kSaveButton = at(kPreferences, {339, 153, 149, 25});

// The object selector; Qt lays its items out, so tests find them by their
// text.
constexpr QRect kSelector = at(kMenuArea, {199, 1, 289, 190});

// Labels: the top-left corner of their text.
constexpr QPoint kTitle{97, 1};  // Label18
// Group box titles: the style places them on the frame's top line.
constexpr QPoint kSelectorCaption = kMenuArea + QPoint(207, 2);
constexpr QPoint kInfoBoxCaption = kInfoBox + QPoint(8, 2);
constexpr QPoint kName = kInfoBox + QPoint(8, 16);
constexpr QPoint kDescription = kInfoBox + QPoint(8, 33);
constexpr int kDescriptionWidth = 113;
constexpr QPoint kOrbitSpeedCaption = kPreferences + QPoint(226, 56);
constexpr QPoint kModelScaleCaption = kPreferences + QPoint(260, 88);
constexpr QPoint kZoomScaleCaption = kPreferences + QPoint(20, 150);

// The portrait of the selected body; the description, its mesh and the
// name lie over its left part, up to x 121 of the info box.
constexpr QRect kPortrait = at(kInfoBox, {43, 16, 150, 112});
constexpr int kPortraitClearFrom = 122 - 43;

// Options on the preferences.
constexpr QRect kTrueWorldsOption = at(kPreferences, {4, 47, 160, 46});
constexpr QRect kAtmosphereOption = at(kPreferences, {267, 3, 110, 46});

// Track bars: a click on the groove beside the handle moves the bar one
// page (10) towards the click.
constexpr QRect kModelScaleBar = at(kPreferences, {176, 101, 313, 20});
constexpr QRect kZoomScaleBar = at(kPreferences, {10, 163, 159, 20});
constexpr int kGrooveDepth = 5;  // the groove's line below the bar's top
constexpr QPoint grooveEnd(QRect bar, bool right) {
  return {right ? bar.right() - 8 : bar.left() + 6, bar.top() + kGrooveDepth};
}

// The 3D view: the screen beneath the panels.
constexpr QPoint kViewCentre{640, 512};
constexpr QRect kViewBelowPanels{0, 560, 1280, 464};

}  // namespace e2e::places
