// SPDX-License-Identifier: GPL-2.0-or-later
// The animated Sun of the info box: a GIF at the size the box shows it,
// 15 frames of 100 ms looping without end, colour 0 transparent, showing the
// Sun turning once. The engine draws the frames (portraits.h). Written with
// giflib, since Qt reads GIF but cannot write it.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <vector>

namespace world {

// Drawn pixel for pixel: a smaller picture stretched would show its pixels.
inline constexpr QSize kSunSize{117, 105};
inline constexpr int kSunFrames = 15;
inline constexpr int kSunFrameHundredths = 10;

// The frames, ARGB, the Sun turned a fifteenth further in each, painted on
// the processor: the Sun where no OpenGL context can be made for the engine
// to draw it (engineSunFrames).
std::vector<QImage> paintedSunFrames();

// The frames (ARGB, kSunSize) as one looping GIF with one palette made for
// them, whose colour 0 is transparent: it takes the pixels less than a
// tenth covered; the others are laid on black, as the info box's
// background mostly is.
QByteArray sunGif(const std::vector<QImage>& frames);

}  // namespace world
