// SPDX-License-Identifier: GPL-2.0-or-later
// The settings lines: an ordered list of texts, one setting a line, that
// loads from and saves to a text file.
//
// Loading accepts CR, LF, CR LF and LF CR as line ends; a final line without
// a line end counts as a line. Saving writes CR LF after every line. The
// texts are kept as the bytes the file held (nothing is decoded), so bytes
// that are not text load as lines that simply fail integer conversion.
//
// Paths are the file system's bytes, never decoded, so a folder with any
// name works.
//
// Loading reads no more than kSettingsReadLimit bytes, far more than any
// settings file holds (thirteen short lines), so that an enormous file costs
// neither memory nor time. Of a longer file only the whole lines within the
// limit are loaded: the line that the limit cuts, and all after it, are not.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

inline constexpr std::size_t kSettingsReadLimit = 64 * 1024;

class SettingsLines {
 public:
  enum class LoadResult { Loaded, CannotRead };

  // Replaces the lines with those of `path`. On CannotRead (missing,
  // unreadable, anything but a regular file or a link to one: a FIFO or a
  // device is not even opened) the list is left empty; an empty file is
  // Loaded with no lines.
  LoadResult loadFromFile(const std::string& path);
  // Writes every line followed by CR LF into a temporary file
  // "<path>.XXXXXX" beside it, renamed over the file once it is whole on the
  // disk (a failed write leaves the old file as it was). A link to a
  // regular file replaces the file it names; anything else that is not a
  // regular file is left alone and the save fails. Temporary files of that
  // pattern left by an interrupted save are removed. False when it failed.
  bool saveToFile(const std::string& path) const;

  void clear() { lines_.clear(); }
  void append(std::string line) { lines_.push_back(std::move(line)); }
  int count() const { return static_cast<int>(lines_.size()); }
  // The text of line `index`; an empty text for any index past the last
  // (or negative).
  std::string line(int index) const;
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  std::vector<std::string> lines_;
};

// Splits `text` at its line ends (CR, LF, CR LF, LF CR).
std::vector<std::string> splitLines(std::string_view text);

// The value of a decimal integer text: an optional leading '-' or '+', then
// one or more digits 0-9 and nothing else (no blanks anywhere), within the
// 32-bit signed range. Anything else gives no value.
std::optional<int32_t> toInteger(std::string_view text);

}  // namespace ui
