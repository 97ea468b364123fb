// SPDX-License-Identifier: GPL-2.0-or-later
#include "world/map_sources.h"

#include <QFileInfo>
#include <QImageReader>

namespace world {

namespace {

// 16-bit and palette files come out as plain 8-bit pixels.
QImage normalised(const QImage& image) {
  return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32
                                                       : QImage::Format_RGB32);
}

std::string nearestExistingFolder(const QFileInfo& missing) {
  QFileInfo folder(missing.absolutePath());
  while (!folder.exists() && !folder.isRoot()) {
    folder = QFileInfo(folder.absolutePath());
  }
  return folder.absoluteFilePath().toStdString();
}

}  // namespace

std::optional<QImage> MapSources::load(
    const std::vector<PackageMap>& candidates) {
  for (const PackageMap& candidate : candidates) {
    const std::string path = root_ + "/" + candidate.path;
    if (auto cached = cache_.find(candidate.path); cached != cache_.end()) {
      return cached->second;
    }
    const QFileInfo file(QString::fromStdString(path));
    if (!file.exists()) {
      // Installing the package later changes the nearest folder that
      // exists, and that must rerun the generator.
      filesRead_.insert(nearestExistingFolder(file));
      continue;
    }
    filesRead_.insert(path);
    QImageReader reader(QString::fromStdString(path));
    // The Moon's map is 4096 x 2048; Qt's default limit is far above it,
    // but a damaged file must not make the generator allocate without end.
    reader.setAllocationLimit(256);
    QImage image = reader.read();
    if (image.isNull()) continue;
    image = normalised(image);
    cache_[candidate.path] = image;
    creditsUsed_[candidate.path] = candidate.credit;
    return image;
  }
  return std::nullopt;
}

}  // namespace world
