// SPDX-License-Identifier: GPL-2.0-or-later
// The register of surfaces the engine draws into, by window handle.
#include "engine/gl/surface.h"

#include "engine/gl/frame_output.h"
#include "engine/gl/surface_registry.h"

namespace engine::gl {
namespace {
struct Entry {
  WindowHandle window;
  Surface* surface;
  uint64_t serial;
};
// A program has one or two views; a small fixed table needs no allocation.
constexpr int kMaxSurfaces = 16;
Entry entries[kMaxSurfaces];
int entryCount = 0;
uint64_t lastSerial = 0;

Entry* find(WindowHandle window) {
  for (int i = 0; i < entryCount; ++i) {
    if (entries[i].window == window) return &entries[i];
  }
  return nullptr;
}
}  // namespace

void attach(WindowHandle window, Surface& surface) {
  Entry* entry = find(window);
  if (entry == nullptr) {
    if (entryCount == kMaxSurfaces) return;
    entry = &entries[entryCount++];
  }
  *entry = {window, &surface, ++lastSerial};
}

void detach(WindowHandle window) {
  Entry* entry = find(window);
  if (entry == nullptr) return;
  forgetShownFrame(*entry->surface);
  *entry = entries[--entryCount];
}

Attachment attachment(WindowHandle window) {
  const Entry* entry = find(window);
  return entry ? Attachment{entry->surface, entry->serial} : Attachment{};
}

Attachment anyAttachment() {
  return entryCount > 0 ? Attachment{entries[0].surface, entries[0].serial}
                        : Attachment{};
}

bool isAttached(const Attachment& wanted) {
  for (int i = 0; i < entryCount; ++i) {
    if (entries[i].serial == wanted.serial) return wanted.surface != nullptr;
  }
  return false;
}

}  // namespace engine::gl
