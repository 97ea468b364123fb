// SPDX-License-Identifier: GPL-2.0-or-later
// The planet maps that Debian packages install (stellarium-data,
// marble-qt-data, xplanet-images, openuniverse-common), found under one
// root folder (normally /usr/share). Every file read is remembered, so the
// build can rerun the generator when one of them changes, and so the credits
// name what was used.
#pragma once

#include <QImage>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace world {

// One map file of a package, with the credit its licence asks for.
struct PackageMap {
  std::string path;    // relative to the maps root
  const char* credit;  // source and licence, for the help panel's credits
};

class MapSources {
 public:
  explicit MapSources(std::string root) : root_(std::move(root)) {}

  // The first of `candidates` that exists and decodes, as 8-bit RGB or ARGB
  // (alpha kept when the file has it); nullopt when none does.
  std::optional<QImage> load(const std::vector<PackageMap>& candidates);

  // Every file load() read, and for each missing candidate the nearest
  // folder that exists: absolute paths, sorted.
  const std::set<std::string>& filesRead() const { return filesRead_; }
  // The credit of every file load() returned, by path relative to the root.
  const std::map<std::string, std::string>& creditsUsed() const {
    return creditsUsed_;
  }

 private:
  std::string root_;
  std::set<std::string> filesRead_;
  std::map<std::string, std::string> creditsUsed_;
  std::map<std::string, QImage> cache_;  // decoded files, by relative path
};

}  // namespace world
