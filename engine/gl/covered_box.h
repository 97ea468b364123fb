// SPDX-License-Identifier: GPL-2.0-or-later
// Where in the frame a sphere hides everything behind it: the renderer
// leaves the stars out there while they are drawn afresh, since a software
// rasteriser's cost is in the pixels it shades.
#pragma once

#include <array>
#include <glm/glm.hpp>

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

}  // namespace engine::gl
