// The register of surfaces the engine draws into, by window handle.
#include "engine/gl/surface.h"

#include "engine/gl/surface_registry.h"

namespace engine::gl {
namespace {
struct Entry {
  WindowHandle window;
  Surface* surface;
};
// A program has one or two views; a small fixed table needs no allocation.
constexpr int kMaxSurfaces = 16;
Entry entries[kMaxSurfaces];
int entryCount = 0;
}  // namespace

void attach(WindowHandle window, Surface& surface) {
  for (int i = 0; i < entryCount; ++i) {
    if (entries[i].window == window) {
      entries[i].surface = &surface;
      return;
    }
  }
  if (entryCount == kMaxSurfaces) return;
  entries[entryCount++] = {window, &surface};
}

void detach(WindowHandle window) {
  for (int i = 0; i < entryCount; ++i) {
    if (entries[i].window == window) {
      entries[i] = entries[--entryCount];
      return;
    }
  }
}

Surface* attachedSurface(WindowHandle window) {
  for (int i = 0; i < entryCount; ++i) {
    if (entries[i].window == window) return entries[i].surface;
  }
  return nullptr;
}

Surface* anyAttachedSurface() {
  return entryCount > 0 ? entries[0].surface : nullptr;
}

}  // namespace engine::gl
