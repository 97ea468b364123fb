// Runs a per-row job over an image on a few threads: the procedural maps
// are the generator's heaviest work and every row is independent.
#pragma once

#include <functional>

namespace world {

// Calls row(y) for every y in [0, rows), spread over the machine's cores.
void forEachRow(int rows, const std::function<void(int)>& row);

}  // namespace world
