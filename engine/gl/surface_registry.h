// The engine's side of attach/detach: which surface a window handle names.
#pragma once

#include "engine/gl/surface.h"

namespace engine::gl {

// The surface attached under `window`, or nullptr.
Surface* attachedSurface(WindowHandle window);
// Some attached surface (to ask the driver what it is), or nullptr.
Surface* anyAttachedSurface();

}  // namespace engine::gl
