// SPDX-License-Identifier: GPL-2.0-or-later
// What the help panel shows, word for word, where and how large: the one
// list the panel's tests and the end-to-end tests read it against.
#pragma once

#include <QPoint>

namespace test {

// Holds the expected help panel as a constant table, one row for each label, which tests can loop
// over and compare with the real widgets. A row ties a label's name to its position, wording and
// letter height, so a change to the panel's layout or text has to be matched here.
struct HelpText {
  const char* name;
  // Left edge first, then top: {16, 32} is 16 across and 32 down.
  QPoint at;
  const char* text;
  // In pixels, not points, so the expected size does not depend on the screen's resolution.
  int pixels;  // headings 13 and bold; 10 for lines that need it to fit
};

// Rows are grouped by heading, and lines under the help heading step down by 16, as from 32 to 48.
// Long texts are split into adjacent literals, which the language joins with nothing between them,
// so the space at the end of a piece is part of the expected text. Being inline, the table is one
// object however many test sources include it.
inline constexpr HelpText kHelpTexts[] = {
    // help
    {"Label4", {17, 8}, "Help", 13},
    {"Label8", {16, 32}, "3D-Card: Enable or disable 3D-features", 11},
    {"Label9", {16, 48}, "GFX Resolution: The resolution of the objects", 11},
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

}  // namespace test
