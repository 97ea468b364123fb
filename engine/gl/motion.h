// What happens between two frames: lasting spins turn, chasing cameras move
// along their tracks, and no camera is let inside a body.
#pragma once

#include "engine/gl/scene.h"

namespace engine::gl {

// A lasting spin of rate 1 turns this many degrees a second, so the
// program's default rate of 2 turns a planet once in 18 seconds.
constexpr double kSpinDegreesPerSecond = 10;
// Camera speeds are world units per tenth of a second (the program's frame
// tick), so the speeds it derives from a distance close that distance in
// seconds, not minutes.
constexpr double kSpeedUnitsPerSecond = 10;
// How close a camera may come to an enabled object's centre, in multiples of
// its radius: near enough that a body fills about half of a 90 degree view.
constexpr double kClearance = 2.5;
// Transparent shells and rings only keep the camera from passing through.
constexpr double kShellClearance = 1.2;

void advanceSpins(Scene& scene, double seconds);
// Moves a camera of chase type 135 towards the end of its track (type 1 and
// every other type hold it) and keeps it clear of the scene's objects.
// Needs the scene's placements to be current.
void advanceCamera(Scene& scene, SceneCamera& camera, double seconds);

}  // namespace engine::gl
