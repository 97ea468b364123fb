// SPDX-License-Identifier: GPL-2.0-or-later
// One world file: every body, companion, light and the camera that the
// program looks up by name, the sky and the Sun's glow, as glTF 2.0.
#pragma once

#include <QSize>
#include <array>
#include <string>
#include <string_view>

#include "world/bitmap_folder.h"
#include "world/maps.h"

namespace world {

struct WorldForm {
  const char* file;          // the world's file name in the runtime folder
  const char* bitmapSuffix;  // added to the name of each of its maps
  QSize mapLimit;            // no map in colour is larger, but these:
  QSize largeMapLimit;       // Tellus's and Mars's (see kLargeMapBodies)
  // A map of one hue (see map_storage.h) is kept in a byte a pixel where
  // colour takes four: it may be twice the side of a large map in colour,
  // in as many bytes.
  QSize greyLimit;
  // The city lights glow faintly on the night side; half the size of the
  // day map shows them as well.
  QSize nightLightsLimit;
  int sphereSegments;  // around each sphere; half as many pole to pole
  int skyFaceSide;     // pixels across each of the sky's six maps
  int stars;
};

// The maps' pixels are what a software rasteriser holds in memory, four bytes
// each in colour, one for a grey map or a layer of alpha, and a third more
// for the mipmaps: the detailed sky's faces, which hold only the Milky Way's
// smooth glow, come to 6.4 MB. Its source has about 5.7 pixels a degree; a
// face 448 pixels across has 4 at its middle and 12 at its corners, few
// enough that the program's view at 800 x 600 reads every one of them from
// the finest level, which the renderer draws more cheaply. A body
// framed by the camera shows about as many pixels across its disc as a
// 1024 x 512 map has around half its equator; a larger map shows its detail
// once the view is zoomed in. Each 2048 x 1024 map in colour costs 11 MB:
// the two bodies whose packages have maps that large keep them (Tellus and
// Mars); no other body's source is larger than 1024 x 512. The Moon, of one
// hue, keeps its source's 4096 x 2048 in a byte a pixel, 11 MB as well.
// Both skies show as many stars: points of light cost next to nothing to
// keep or to draw.
inline constexpr int kStars = 7400;
inline constexpr WorldForm kDetailedWorld{
    "Heliovex.wld", "",  {1024, 512}, {2048, 1024}, {4096, 2048},
    {1024, 512},    128, 448,         kStars};
inline constexpr WorldForm kSmallWorld{
    "Heliovexsmall.wld", "-small", {512, 256}, {512, 256}, {512, 256},
    {512, 256},          32,       256,        kStars};

// The bodies whose maps may be as large as WorldForm::largeMapLimit.
inline constexpr std::array<std::string_view, 2> kLargeMapBodies{"tellus",
                                                                 "mars"};

// What the detailed world's maps may take in a software renderer, mipmaps
// and all (59.0 MB now): with what the program takes besides (about 138 MB
// on llvmpipe), its resident memory stays under 200 MB.
inline constexpr double kDetailedMapMegabytes = 60;

// How far the companions stand out from their planet.
inline constexpr double kTellusCloudLift = 1.012;
inline constexpr double kVenusCloudLift = 1.015;
inline constexpr double kMarsCloudLift = 1.01;
// The Sun as the program shows it: it hides the big Sun object on every
// step (it would swallow the inner planets), so the Sun seen is a disc of
// this radius, well inside Mercury's orbit, in a corona reaching four radii
// out. With the Sun selected the camera stays where the world starts it,
// 10000 above the Sun, whence the disc spans three tenths of the view's
// height.
inline constexpr double kSunDiscRadius = 2300;
inline constexpr double kSunGlowHalfSize = 4 * kSunDiscRadius;
// The sky is drawn around the camera; its radius is kept beyond any near
// plane the engine fits to the bodies (at most 100000 units), which would
// otherwise cut it away.
inline constexpr double kSkyRadius = 1000000;

// The file of Bitmaps/ that names where its maps came from.
inline constexpr const char* kCreditsFile = "credits.txt";

// Writes the world into `runtimeFolder` and its maps into `bitmaps`.
void writeWorld(const WorldForm& form, MapMaker& maps, BitmapFolder& bitmaps,
                const std::string& runtimeFolder);

}  // namespace world
