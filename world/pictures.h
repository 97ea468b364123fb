// SPDX-License-Identifier: GPL-2.0-or-later
// The window's pictures, compiled into the program as Qt resources: star
// fields behind the panels, the mesh over the info box, the turning Sun,
// the credit emblems, the window icon and the body portraits.
#pragma once

#include <QImage>
#include <QSize>
#include <string>
#include <vector>

#include "world/maps.h"

namespace world {

struct Picture {
  const char* file;  // under :/pictures/
  QSize size;
};

// The pictures and their sizes, as the window lays them out.
extern const std::vector<Picture> kStarFields;  // bigstars, Image4..6
extern const std::vector<Picture> kCredits;     // credit1..3
inline constexpr Picture kLines{"lines.png", {115, 146}};
inline constexpr Picture kIcon{"icon.png", {32, 32}};
inline constexpr QSize kPortraitSize{150, 112};

// The portrait files and the bodies they show, in the window's order.
struct Portrait {
  const char* file;
  const char* node;
};
extern const std::vector<Portrait> kPortraits;

// Stars on black with a faint haze of nebulae; `brightness` 1 for a plain
// backdrop, less under text.
QImage starField(QSize size, int seed, double brightness);

// The mesh laid over the info box's picture under the description:
// alternate rows and columns of dark grey over a see-through dark glass.
QImage linesMesh();

// The window icon: the Sun with a ringed planet on its orbit, 16 colours.
QImage windowIcon();

// The three emblems of the help panel's credits: the planet maps (a
// globe), the window toolkit (a window) and the 3D engine (a wire-frame
// solid). Drawn by us, after no one's logo.
std::vector<QImage> creditEmblems(MapMaker& maps);

// A body seen lit from the right on a star background, painted on the
// processor from its map: the portraits where no OpenGL context can be made
// for the engine to draw them.
QImage paintedPortrait(MapMaker& maps, const std::string& node);

// Writes every picture into `folder`; the portraits and the Sun's frames are
// drawn by the engine from `detailedWorld` (its maps in the Bitmaps/ folder
// beside it), or painted on the processor where no OpenGL context can be
// made, which is reported on the standard error.
void writePictures(MapMaker& maps, const std::string& folder,
                   const std::string& detailedWorld);

}  // namespace world
