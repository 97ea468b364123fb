// SPDX-License-Identifier: GPL-2.0-or-later
// The worlds' Bitmaps/ folder: writes each map once (a map that comes out
// the same for both worlds is shared), and clears out files that no world
// refers to any more.
#pragma once

#include <QByteArray>
#include <QImage>
#include <map>
#include <set>
#include <string>

namespace world {

class BitmapFolder {
 public:
  explicit BitmapFolder(std::string folder);

  // Writes `image` as `name` + ".jpg", or ".png" when it has alpha, and
  // returns the file name the world refers to it by (an earlier file if it
  // holds the same bytes).
  std::string put(const std::string& name, const QImage& image);

  // Writes a text file into the folder.
  void putText(const std::string& file, const std::string& text);

  // Removes every file that put() or putText() did not write or share.
  void removeOthers() const;

 private:
  std::string folder_;
  std::map<QByteArray, std::string> fileOf_;  // by encoded content
  std::set<std::string> kept_;
};

// The bytes of `image` as PNG (format "png") or JPEG ("jpg"), the same bytes
// for the same pixels every time.
QByteArray encoded(const QImage& image, const char* format);

// Writes `bytes` to `path` in one piece (a reader never sees half a file);
// throws std::runtime_error naming the file when it cannot.
void writeFile(const std::string& path, const QByteArray& bytes);

}  // namespace world
