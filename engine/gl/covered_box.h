// SPDX-License-Identifier: GPL-2.0-or-later
// Where in the frame a sphere hides everything behind it, and where a part
// of the sky cannot show: the renderer leaves the stars out there while
// they are drawn afresh, since a software rasteriser's cost is in the
// pixels it shades and the draws it makes.
#pragma once

#include <array>
#include <glm/glm.hpp>
#include <span>

#include "engine/gl/night_side.h"

namespace engine::gl {

// A box of a frame of `width` x `height` pixels, seen through `projection`
// (a perspective looking along -z from the origin of view space), every
// pixel of which a sphere at `centre` of `radius` covers whole, with
// `margin` pixels to spare: a square about the sphere's centre. Empty when
// none is.
PixelBox coveredBox(const glm::dvec3& centre, double radius,
                    const glm::dmat4& projection, int width, int height,
                    double margin);

// The frame outside `box`: the rows below and above it, and the columns on
// either side of it. Parts may be empty.
std::array<PixelBox, 4> around(const PixelBox& box, int width, int height);

// Whether a convex polygon, its corners at `clip` (a projection's clip
// coordinates), can show in `part` of a frame of `width` x `height`: not
// when all its corners lie beyond one side of the part's frustum, or
// behind the eye. It may answer yes for one that does not.
bool mayShowIn(std::span<const glm::dvec4> clip, const PixelBox& part,
               int width, int height);

}  // namespace engine::gl
