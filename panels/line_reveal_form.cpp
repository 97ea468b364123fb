// SPDX-License-Identifier: GPL-2.0-or-later
// The window's reveal of the line picture: started by every choice in the
// object selector, run by the timer TimerLines.
#include <QLabel>
#include <QTimer>

#include "app/form.h"
#include "panels/line_reveal.h"

void TForm1::StartLineReveal() {
  TimerLines->start();
  lines->resize(lines->width(), panels::kRevealStartHeight);
}

// The picture is never stretched, so each step uncovers rows from the top.
void TForm1::TimerLinesTimer() {
  const std::optional<int> height = panels::revealedHeight(lines->height());
  if (!height) {
    TimerLines->stop();
    return;
  }
  lines->resize(lines->width(), *height);
}
