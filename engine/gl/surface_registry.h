// SPDX-License-Identifier: GPL-2.0-or-later
// The engine's side of attach/detach: which surface a window handle names.
#pragma once

#include <cstdint>

#include "engine/gl/surface.h"

namespace engine::gl {

// One attach call: a surface may be freed and another made at the same
// address, so the serial tells the two apart.
struct Attachment {
  Surface* surface = nullptr;
  uint64_t serial = 0;
};

// The surface attached under `window` (surface nullptr when none).
Attachment attachment(WindowHandle window);
// Some attached surface (to ask the driver what it is).
Attachment anyAttachment();
// True while that attachment has not been detached or replaced.
bool isAttached(const Attachment& attachment);

}  // namespace engine::gl
