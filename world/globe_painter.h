// SPDX-License-Identifier: GPL-2.0-or-later
// Paints a textured globe into a small picture on the processor: the
// turning Sun of the info box, the globe of the maps' credit emblem, and
// the body portraits where the engine cannot draw them.
#pragma once

#include <QImage>
#include <QPointF>
#include <array>
#include <optional>

namespace world {

// View space: x to the right, y up, z towards the viewer.
struct GlobeView {
  QPointF centre;   // in pixels
  double radius;    // in pixels
  double tilt = 0;  // radians the north pole leans to the right
  double lean = 0;  // radians the north pole leans towards the viewer
  double turn = 0;  // radians of longitude turned to face the viewer
  // Where the light comes from; nullopt draws the globe glowing by itself
  // (darker towards its rim, as the Sun is).
  std::optional<std::array<double, 3>> light;
};

// A ring around the globe's equator, in globe radii, with its radial
// profile as colour and alpha (inner edge left).
struct GlobeRing {
  double inner;
  double outer;
  const QImage* profile;
};

// Paints the globe over `picture` (ARGB32 or RGB32), its map `map` an
// equirectangular picture; `clouds`, when given, is laid over the surface.
// Edges are smoothed by sampling every pixel 3 x 3 times.
void paintGlobe(QImage& picture, const QImage& map, const GlobeView& view,
                const QImage* clouds = nullptr,
                const std::optional<GlobeRing>& ring = std::nullopt);

}  // namespace world
