// SPDX-License-Identifier: GPL-2.0-or-later
// What happens between two frames: lasting spins turn, chasing cameras move
// along their tracks, and no camera is let inside a body.
#pragma once

#include "engine/gl/scene.h"

namespace engine::gl {

// A lasting spin of rate 1 turns this many degrees a second, so the
// program's default rate of 2 turns a planet once in 18 seconds.
constexpr double kSpinDegreesPerSecond = 10;
// A chasing camera moves in a straight line towards its track point at the
// length of its speed vector, in world units per hundredth of a second. The
// program sets a speed of about half its remaining way, so the camera closes
// most of that way in each of its 0.1 second ticks: it keeps up with a fast
// moon and still eases in over a few frames.
constexpr double kSpeedUnitsPerSecond = 100;
// How close a camera may come to an enabled body's centre, in multiples of
// its radius: near enough that a body fills about half of a 90 degree view.
// See-through shells (cloud layers, rings) keep no camera off: each lies
// inside its own planet's clearance.
constexpr double kClearance = 2.5;
// The planet a chasing camera looks at keeps it this many of its ring's
// outer radii off as well: far enough to see the ring whole in a 90 degree
// view, near enough that the tour's camera still comes within the reach
// that lets the tour move on.
constexpr double kRingClearance = 1.8;
// A glowing body round a light (a star) keeps cameras only just off its
// surface: planets circle close to it.
constexpr double kGlowingClearance = 1.2;
// A chasing camera that finds itself within that wider clearance (it was
// near a moon when its planet was chosen) backs out to it gently instead of
// in one jump: each second it closes all but 1/e^(1/kBackOutSeconds) of the
// way out.
constexpr double kBackOutSeconds = 0.5;
// A chasing camera held off the body it looks at settles where it sees
// mostly that body's day side: it turns about the body until its light
// stands at most this many degrees from straight behind the camera, closing
// the angle as the back-out does, with this time constant.
constexpr double kFromLightMost = 70;
constexpr double kSettleSeconds = 0.5;

void advanceSpins(Scene& scene, double seconds);
// Aims the camera at `at` and notes the enabled, solid body whose globe
// holds that point, if any: the body the camera looks at.
void aimCamera(Scene& scene, int camera, const glm::dvec3& at);
// Moves a camera of chase type 135 towards the end of its track (type 1 and
// every other type hold it) and keeps it clear of the scene's bodies: one in
// its way is flown round, over its surface of clearance towards the track
// point. Such a camera rides along with the body it looks at: the body's
// move since the last step carries the camera, its aim and its track, so
// that it closes in on a fast moon as on a planet. Needs the scene's
// placements to be current.
void advanceCamera(Scene& scene, SceneCamera& camera, double seconds);

}  // namespace engine::gl
