// SPDX-License-Identifier: GPL-2.0-or-later
// Pictures of the 3D view (Ctrl+S, Print): where they go, what they are
// called, and the short notice in the facts box that says where one went.
#pragma once

#include <QDateTime>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QProcessEnvironment>
#include <QString>

class QLabel;
class QTimer;

namespace app {

// $XDG_PICTURES_DIR when it names a folder; otherwise the desktop's
// Pictures folder (from ~/.config/user-dirs.dirs, else ~/Pictures); with
// Heliovex/ added.
QString picturesFolder(const QProcessEnvironment& environment);

// heliovex-YYYYMMDD-HHMMSS.png, with -2, -3 ... added when `taken` (a test
// of whether a name is in use) says the plain one is.
QString pictureName(const QDateTime& when,
                    const std::function<bool(const QString&)>& taken);

// A frame of `width` x `height` pixels of bytes R, G, B, A, the bottom row
// first, as an opaque image the right way up.
QImage frameImage(int width, int height, const uint32_t* pixels);

// Shows a text in a label for a while, then gives the label back the text
// it had, unless something else wrote it meanwhile.
class LabelNotice : public QObject {
 public:
  LabelNotice(QLabel* label, int milliseconds);
  void show(const QString& text);

 private:
  void end();

  QPointer<QLabel> label_;
  QTimer* timer_;
  QString shown_;
  QString before_;
};

}  // namespace app
