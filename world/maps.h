// SPDX-License-Identifier: GPL-2.0-or-later
// Every map of a world: the package maps converted to the world's size, the
// companions' alpha layers derived from them, and procedural maps where a
// package map is missing.
#pragma once

#include <QImage>
#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "world/catalogue.h"
#include "world/map_sources.h"
#include "world/vectors.h"

namespace world {

// A star: where it lies, and its light in linear RGB as one pixel of the
// frame shows it.
struct Star {
  Vector direction;
  std::array<float, 3> light;
};

class MapMaker {
 public:
  explicit MapMaker(MapSources& sources) : sources_(sources) {}

  // Each map fits within `limit` (a 2:1 size): larger sources are scaled
  // down, smaller ones are kept as they are.
  QImage surface(const Body& body, QSize limit);
  // Tellus's city lights, where a package has them.
  std::optional<QImage> tellusNight(QSize limit);
  // Cloud layers: white-ish with the cloud cover as alpha.
  QImage tellusClouds(QSize limit);
  QImage venusClouds(QSize limit);
  QImage marsClouds(QSize limit);
  // The ring's colour and alpha from its inner edge (left) to its outer
  // edge (right).
  QImage saturnRing();
  // The sky's six cube faces (see skyFace), `side` pixels square: the glow
  // of the Milky Way. The stars are points of their own (see stars), sharp
  // at any size of the faces.
  std::vector<QImage> skyFaces(int side);
  // `count` stars spread over the sky, thicker along the Milky Way.
  std::vector<Star> stars(int count);
  // The glow around the Sun: a warm core fading out, alpha = brightness.
  QImage sunGlow();

 private:
  // `image` fitted within `limit` and evened towards the poles.
  static QImage asMap(const QImage& image, QSize limit);
  // A procedural map is made once at the larger size and scaled for the
  // small world.
  QImage procedural(const std::string& key, QSize limit,
                    const std::function<QImage(QSize)>& make);

  MapSources& sources_;
  std::map<std::string, QImage> made_;
};

// `image` scaled down to fit within `limit`, or unchanged when it fits.
QImage fitted(const QImage& image, QSize limit);

// An equirectangular map with each row averaged along over about as many
// pixels as span one of the equator's: towards the poles a row's pixels
// crowd into an ever smaller circle, where a source's streaks would show
// as stripes radiating from the pole. The rows within 60 degrees of the
// equator are kept as they are.
QImage evenedTowardsThePoles(const QImage& map);

}  // namespace world
