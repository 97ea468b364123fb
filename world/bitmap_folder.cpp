// SPDX-License-Identifier: GPL-2.0-or-later
#include "world/bitmap_folder.h"

#include <QBuffer>
#include <QDir>
#include <QImageWriter>
#include <QSaveFile>
#include <stdexcept>

namespace world {

namespace {

// Quality enough that the maps show no blocks when a planet fills the view.
constexpr int kJpegQuality = 90;

// The pixels alone, without what the source file carried along (colour
// profile, text chunks, resolution): the maps are plain sRGB.
QImage pixelsOnly(const QImage& image) {
  // This constructor only wraps the pixels of `image`; copy() then gives the result memory of its
  // own, so it stays valid after `image` is gone. Only the size, stride and format are passed on,
  // which is how the metadata drops out.
  QImage plain = QImage(image.constBits(), image.width(), image.height(),
                        image.bytesPerLine(), image.format())
                     .copy();
  // An indexed image stores palette numbers as its pixels, so without its table the copy would
  // lose its colours.
  plain.setColorTable(image.colorTable());
  return plain;
}

}  // namespace

QByteArray encoded(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  if (std::string(format) == "jpg") writer.setQuality(kJpegQuality);
  if (!writer.write(pixelsOnly(image))) {
    throw std::runtime_error("cannot encode an image as " +
                             std::string(format) + ": " +
                             writer.errorString().toStdString());
  }
  return bytes;
}

void writeFile(const std::string& path, const QByteArray& bytes) {
  QSaveFile file(QString::fromStdString(path));
  // The order matters: commit() puts the new file in place of the old one only after a full write.
  // A short write counts as a failure, and then the file already at `path` stays as it was.
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() ||
      !file.commit()) {
    throw std::runtime_error("cannot write " + path + ": " +
                             file.errorString().toStdString());
  }
}

BitmapFolder::BitmapFolder(std::string folder) : folder_(std::move(folder)) {
  if (!QDir().mkpath(QString::fromStdString(folder_))) {
    throw std::runtime_error("cannot make the folder " + folder_);
  }
}

std::string BitmapFolder::put(const std::string& name, const QImage& image) {
  const char* format = image.hasAlphaChannel() ? "png" : "jpg";
  const QByteArray bytes = encoded(image, format);
  // The key is the encoded bytes, so a second map with equal pixels gets the first one's file name
  // whatever `name` says. That file is already in kept_.
  if (auto same = fileOf_.find(bytes); same != fileOf_.end()) {
    return same->second;
  }
  const std::string file = name + "." + format;
  writeFile(folder_ + "/" + file, bytes);
  kept_.insert(file);
  return fileOf_[bytes] = file;
}

void BitmapFolder::putText(const std::string& file, const std::string& text) {
  writeFile(folder_ + "/" + file, QByteArray::fromStdString(text));
  kept_.insert(file);
}

// kept_ knows only what this object has written, so call this after the last put() and putText();
// any earlier, it deletes files still to be rewritten. Subfolders are left alone.
void BitmapFolder::removeOthers() const {
  QDir folder(QString::fromStdString(folder_));
  for (const QString& file : folder.entryList(QDir::Files)) {
    if (!kept_.contains(file.toStdString())) folder.remove(file);
  }
}

}  // namespace world
