// SPDX-License-Identifier: GPL-2.0-or-later
// Which object a point of the frame shows: the nearest enabled object whose
// mesh the line of sight through that point meets. The stars around the
// camera and the Sun's glow are not objects one points at; neither is an
// object the camera is inside.
#pragma once

#include "engine/gl/scene.h"

namespace engine::gl {

// The object index seen through (x, y) of a frame `aspect` times as wide as
// high, measured in fractions of its width and height from the top left;
// -1 when only the sky shows there.
int pickObject(const Scene& scene, int camera, double aspect, double x,
               double y);

}  // namespace engine::gl
