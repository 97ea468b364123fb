#include "ui/settings_lines.h"

#include <QFile>
#include <QSaveFile>  // replaces the file only once it is written whole
#include <algorithm>
#include <charconv>

namespace ui {

SettingsLines::LoadResult SettingsLines::loadFromFile(const std::string& path) {
  lines_.clear();
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly)) return LoadResult::CannotRead;
  // One byte past the limit tells whether the file goes on.
  QByteArray bytes = file.read(qint64(kSettingsReadLimit) + 1);
  if (file.error() != QFileDevice::NoError) return LoadResult::CannotRead;
  if (std::size_t(bytes.size()) > kSettingsReadLimit) {
    bytes.truncate(qsizetype(kSettingsReadLimit));
    const qsizetype lastLineEnd =
        std::max(bytes.lastIndexOf('\r'), bytes.lastIndexOf('\n'));
    bytes.truncate(lastLineEnd + 1);
  }
  lines_ = splitLines(std::string_view(bytes.constData(), bytes.size()));
  return LoadResult::Loaded;
}

bool SettingsLines::saveToFile(const std::string& path) const {
  QByteArray bytes;
  for (const std::string& text : lines_) {
    bytes.append(text.data(), static_cast<qsizetype>(text.size()));
    bytes.append("\r\n");
  }
  QSaveFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::WriteOnly)) return false;
  // commit() replaces the file even after a short write or a failed flush
  // (a full disk, a file size limit), so both are checked here.
  if (file.write(bytes) != bytes.size() || !file.flush()) file.cancelWriting();
  return file.commit();
}

std::string SettingsLines::line(int index) const {
  if (index < 0 || index >= count()) return {};
  return lines_[index];
}

std::vector<std::string> splitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c != '\r' && c != '\n') {
      ++i;
      continue;
    }
    lines.emplace_back(text.substr(start, i - start));
    // A CR LF or LF CR pair is one line end; CR CR or LF LF are two.
    const bool pair = i + 1 < text.size() &&
                      (text[i + 1] == '\r' || text[i + 1] == '\n') &&
                      text[i + 1] != c;
    i += pair ? 2 : 1;
    start = i;
  }
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

std::optional<int32_t> toInteger(std::string_view text) {
  // from_chars takes a '-' but not a '+', so a '+' is dropped here and must
  // be followed by a digit ("+-5" is no integer).
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (text.empty() || text.front() < '0' || text.front() > '9') {
      return std::nullopt;
    }
  }
  int32_t value = 0;
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}

}  // namespace ui
