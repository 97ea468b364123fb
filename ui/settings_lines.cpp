// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/settings_lines.h"

#include <dirent.h>    // Required for: opendir, to find stale temporary files
#include <fcntl.h>     // Required for: open, O_NONBLOCK
#include <sys/stat.h>  // Required for: stat, fstat
#include <unistd.h>    // Required for: read, write, fsync, rename, unlink

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <ctime>
#include <random>

namespace ui {
namespace {

// Paths are used as the file system's bytes, never decoded: a folder whose
// name is not UTF-8 works as any other. Only regular files are read or
// replaced; a FIFO, a device or a folder (or a link to one) is refused
// before it is opened, and opening never waits.

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }
  bool closeChecked() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

bool isRegular(int fd) {
  struct stat info {};
  return ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
}

// The file's bytes up to `limit`, or nothing when it is not a regular file
// or cannot be read.
std::optional<std::string> readRegularFile(const std::string& path,
                                           std::size_t limit) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
    return std::nullopt;
  }
  const FileDescriptor file(
      ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (file.get() < 0 || !isRegular(file.get())) return std::nullopt;
  std::string bytes(limit, '\0');
  std::size_t done = 0;
  while (done < limit) {
    const ssize_t got = ::read(file.get(), bytes.data() + done, limit - done);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    done += std::size_t(got);
  }
  bytes.resize(done);
  return bytes;
}

// Where a save writes: the path itself, or the regular file a symbolic
// link names; nothing when the path or the link's end is not a regular file.
std::optional<std::string> saveTarget(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) {
    return errno == ENOENT ? std::optional(path) : std::nullopt;
  }
  if (S_ISREG(info.st_mode)) return path;
  if (!S_ISLNK(info.st_mode)) return std::nullopt;
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
    return std::nullopt;
  }
  char resolved[PATH_MAX];
  if (::realpath(path.c_str(), resolved) == nullptr) return std::nullopt;
  return std::string(resolved);
}

std::string folderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

constexpr char kTempLetters[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kTempSuffix = 6;
// A save in progress finishes well within this; an older temporary file
// was left by a save that never ended.
constexpr std::time_t kStaleTempSeconds = 60;

bool isTempName(const std::string& entry, const std::string& name) {
  if (entry.size() != name.size() + 1 + kTempSuffix ||
      entry.compare(0, name.size() + 1, name + ".") != 0) {
    return false;
  }
  return entry.find_first_not_of(kTempLetters, name.size() + 1) ==
         std::string::npos;
}

// Removes the temporary files "<name>.XXXXXX" that an interrupted save
// left beside the file; a save of another instance still running is spared.
void removeStaleTemps(const std::string& target) {
  const std::string folder = folderOf(target), name = nameOf(target);
  DIR* listing = ::opendir(folder.c_str());
  if (listing == nullptr) return;
  const std::time_t now = std::time(nullptr);
  while (const dirent* entry = ::readdir(listing)) {
    if (!isTempName(entry->d_name, name)) continue;
    const std::string path = folder + "/" + entry->d_name;
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
        now - info.st_mtime > kStaleTempSeconds) {
      ::unlink(path.c_str());
    }
  }
  ::closedir(listing);
}

// A new file "<target>.XXXXXX" of its own, made with the usual permissions.
std::optional<std::pair<std::string, int>> createTemp(
    const std::string& target) {
  std::random_device seed;
  std::mt19937 random(seed());
  std::uniform_int_distribution<std::size_t> letter(0, sizeof kTempLetters - 2);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string path = target + ".";
    for (std::size_t i = 0; i < kTempSuffix; ++i) {
      path += kTempLetters[letter(random)];
    }
    const int fd =
        ::open(path.c_str(),
               O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) return std::pair(path, fd);
    if (errno != EEXIST) return std::nullopt;
  }
  return std::nullopt;
}

// Every byte written, also across interruptions; a full disk or a file size
// limit (EFBIG, with SIGXFSZ ignored by the program) fails.
bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t done = ::write(fd, bytes.data(), bytes.size());
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return false;
    bytes.remove_prefix(std::size_t(done));
  }
  return true;
}

// Writes a temporary file beside `target` and renames it over the target
// only once it is whole on the disk, keeping the old file's permissions.
bool replaceFile(const std::string& target, std::string_view bytes) {
  const auto temp = createTemp(target);
  if (!temp) return false;
  FileDescriptor file(temp->second);
  struct stat old {};
  if (::stat(target.c_str(), &old) == 0) {
    (void)::fchmod(file.get(), old.st_mode & 07777);
  }
  const bool written = writeAll(file.get(), bytes) &&
                       ::fsync(file.get()) == 0 && file.closeChecked() &&
                       ::rename(temp->first.c_str(), target.c_str()) == 0;
  if (!written) ::unlink(temp->first.c_str());
  return written;
}

}  // namespace

SettingsLines::LoadResult SettingsLines::loadFromFile(const std::string& path) {
  lines_.clear();
  // One byte past the limit tells whether the file goes on.
  std::optional<std::string> bytes =
      readRegularFile(path, kSettingsReadLimit + 1);
  if (!bytes) return LoadResult::CannotRead;
  if (bytes->size() > kSettingsReadLimit) {
    bytes->resize(kSettingsReadLimit);
    const std::size_t lastLineEnd = bytes->find_last_of("\r\n");
    bytes->resize(lastLineEnd == std::string::npos ? 0 : lastLineEnd + 1);
  }
  lines_ = splitLines(*bytes);
  return LoadResult::Loaded;
}

bool SettingsLines::saveToFile(const std::string& path) const {
  std::string bytes;
  for (const std::string& text : lines_) bytes += text + "\r\n";
  const std::optional<std::string> target = saveTarget(path);
  if (!target) return false;
  removeStaleTemps(*target);
  return replaceFile(*target, bytes);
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
