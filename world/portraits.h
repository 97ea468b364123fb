// SPDX-License-Identifier: GPL-2.0-or-later
// The body portraits of the info box, drawn by our engine from the
// detailed world in a headless OpenGL context: each body alone, lit from
// the right by the Sun's light, on the world's own star background; and the
// turning Sun of the info box, drawn the same way.
#pragma once

#include <QImage>
#include <optional>
#include <string>
#include <vector>

namespace world {

// One portrait per entry of kPortraits, in that order, kPortraitSize each;
// nullopt when no OpenGL context can be made here (`why` says why).
std::optional<std::vector<QImage>> enginePortraits(
    const std::string& worldFile, const std::string& bitmapFolder,
    std::string& why);

// The frames of the info box's turning Sun (kSunFrames of kSunSize, see
// sun_gif.h): the world's Sun alone, drawn by the engine as the view shows
// it, turned a frame's share of a turn further in each, on a see-through
// ground; nullopt as above.
std::optional<std::vector<QImage>> engineSunFrames(
    const std::string& worldFile, const std::string& bitmapFolder,
    std::string& why);

}  // namespace world
