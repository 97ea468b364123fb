// SPDX-License-Identifier: GPL-2.0-or-later
// Runs a per-row job over an image on a few threads: the procedural maps
// are the generator's heaviest work and every row is independent.
#pragma once

#include <QImage>
#include <functional>

namespace world {

// Calls row(y) for every y in [0, rows), spread over the machine's cores.
void forEachRow(int rows, const std::function<void(int)>& row);

// Calls line(y, pixels of row y) for every row of a 32-bit `image`, spread
// over the cores. The image is detached from its copies first: detaching
// from several threads at once would free the pixels under their feet.
void forEachLine(QImage& image, const std::function<void(int, QRgb*)>& line);

}  // namespace world
