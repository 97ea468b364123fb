// The facts box's ticker and the reveal of the mesh picture in the info box.
#include <QLabel>
#include <QTimer>

#include "app/form.h"

namespace {

constexpr int kMeshHeight = 146;  // the mesh picture's own height
constexpr int kRevealStep = 5;    // rows uncovered per tick

}  // namespace

// The wrap is tested before the read, so the index read is always in the
// list.
void TForm1::TimerfactTimer() {
  if (panels.FactIndex > Listfact.size() - 1) panels.FactIndex = 0;
  Labelfact->setText(Listfact.at(panels.FactIndex));
  ++panels.FactIndex;
}

// A selection cuts the picture to its top rows and starts this timer; the
// picture is never stretched, so each step uncovers rows from the top down.
void TForm1::TimerLinesTimer() {
  const int height = lines->height();
  if (height >= kMeshHeight) {
    TimerLines->stop();
    return;
  }
  lines->resize(lines->width(), height + kRevealStep);
}
