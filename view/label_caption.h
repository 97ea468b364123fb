// SPDX-License-Identifier: GPL-2.0-or-later
// Captions the frame tick writes into the window's labels on every pass.
#pragma once

#include <QLabel>
#include <QLatin1String>
#include <string_view>

#include "app/form.h"  // setAutoSizedText

namespace view {

// Rewrites an auto-sized label's caption (plain ASCII) only when it changed:
// nearly every pass writes the one it already has, and refitting a label
// costs far more than comparing.
inline void setAutoSizedCaption(QLabel* label, std::string_view caption) {
  const QLatin1String text(caption.data(), qsizetype(caption.size()));
  if (label->text() != text) setAutoSizedText(label, text);
}

}  // namespace view
