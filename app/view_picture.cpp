// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/view_picture.h"

#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QLabel>
#include <QPixmap>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTimer>
#include <cstdio>

#include "app/form.h"

namespace app {

QString picturesFolder(const QProcessEnvironment& environment) {
  QString base = environment.value("XDG_PICTURES_DIR");
  // A relative value counts as unset, so the pictures never land somewhere that depends on the
  // working folder.
  if (base.isEmpty() || QDir::isRelativePath(base)) {
    base = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  }
  return QDir(base).filePath("Heliovex");
}

QString pictureName(const QDateTime& when,
                    const std::function<bool(const QString&)>& taken) {
  const QString stem = "heliovex-" + when.toString("yyyyMMdd-HHmmss");
  QString name = stem + ".png";
  // Counting starts at 2 because the plain name is the first: with it and -2 both taken, the loop
  // stops at -3.
  for (int n = 2; taken(name); ++n)
    name = QString("%1-%2.png").arg(stem).arg(n);
  return name;
}

QImage frameImage(int width, int height, const uint32_t* pixels) {
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y) {
    // Image row 0 is the top but the frame starts at the bottom, so with height 600 row 0 reads
    // source row 599. Reading single bytes keeps R, G, B in order whatever the machine's byte
    // order; the fourth byte is skipped and qRgb sets full opacity.
    const auto* from = reinterpret_cast<const uint8_t*>(
        pixels + size_t(height - 1 - y) * size_t(width));
    auto* to = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x, from += 4) {
      to[x] = qRgb(from[0], from[1], from[2]);
    }
  }
  return image;
}

LabelNotice::LabelNotice(QLabel* label, int milliseconds)
    : QObject(label), label_(label), timer_(new QTimer(this)) {
  timer_->setSingleShot(true);
  timer_->setInterval(milliseconds);
  connect(timer_, &QTimer::timeout, this, [this] { end(); });
}

void LabelNotice::show(const QString& text) {
  // While our own notice still stands, before_ keeps the older text; otherwise a second picture
  // within the interval would save the first notice as the text to restore. If something else has
  // written to the label meanwhile, that newer text is what comes back.
  if (!timer_->isActive() || label_->text() != shown_) before_ = label_->text();
  shown_ = text;
  label_->setText(text);
  // Starting a running timer restarts it, so each notice gets its full time.
  timer_->start();
}

void LabelNotice::end() {
  if (label_ && label_->text() == shown_) label_->setText(before_);
}

}  // namespace app

namespace {

constexpr int kNoticeMilliseconds = 6000;

}  // namespace

// Drawn afresh by the engine where it can, since a view that shows its
// frames in a native OpenGL window has no pixels of its own to grab; at
// the view's size either way.
QImage TForm1::pictureOfView() {
  const QImage frame =
      services_.viewPicture ? services_.viewPicture(CameraHandle) : QImage();
  // Covers both a missing viewPicture service and an engine that returned no pixels.
  if (frame.isNull()) return View->grab().toImage();
  return frame.scaled(View->size(), Qt::IgnoreAspectRatio,
                      Qt::SmoothTransformation);
}

// Written whole or not at all: the picture goes to a temporary file that
// takes its name only once complete.
void TForm1::saveViewPicture() {
  if (View == nullptr || !EngineReady) return;
  const QDir folder(
      app::picturesFolder(QProcessEnvironment::systemEnvironment()));
  const QString path = folder.filePath(app::pictureName(
      QDateTime::currentDateTime(),
      [&folder](const QString& name) { return folder.exists(name); }));
  QString failure;
  if (!QDir().mkpath(folder.path())) {
    failure = "the folder " + folder.path() + " cannot be made";
  } else {
    QSaveFile file(path);
    QImageWriter writer(&file, "png");
    if (!file.open(QIODevice::WriteOnly)) {
      failure = file.errorString();
    } else if (!writer.write(pictureOfView())) {
      // Leaving without commit() drops the temporary file, so a failed write puts nothing under
      // the final name.
      failure = writer.errorString();
    } else if (!file.commit()) {
      failure = file.errorString();
    }
  }
  if (!failure.isEmpty()) {
    showErrorBox("The picture of the view could not be saved as " + path +
                 ":\r\n" + failure);
    return;
  }
  // Made once and kept, since a new notice would not know the text that an earlier one still
  // covers.
  if (!pictureNotice_) {
    pictureNotice_ = new app::LabelNotice(Labelfact, kNoticeMilliseconds);
  }
  // The fixed-size facts box wraps the path at its folders.
  QString wrappable = path;
  // A zero-width space after each slash allows a line break there; only this copy has them, so the
  // path printed below stays exact.
  wrappable.replace('/', QStringLiteral("/\u200b"));
  pictureNotice_->show("Picture saved as\n" + wrappable);
  std::printf("Heliovex: picture saved as %s\n",
              QFile::encodeName(path).constData());
  std::fflush(stdout);
}
