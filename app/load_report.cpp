// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/load_report.h"

#include <fcntl.h>     // Required for: open, O_NONBLOCK
#include <sys/stat.h>  // Required for: stat, fstat
#include <unistd.h>    // Required for: getcwd, pread

#include <QFile>
#include <climits>

namespace app {
namespace {

// error.log in the working folder, as the file system's bytes: a folder
// whose name is not UTF-8 is named as it is.
QByteArray logPathHere() {
  char folder[PATH_MAX];
  if (::getcwd(folder, sizeof folder) == nullptr) return "error.log";
  return QByteArray(folder) + "/error.log";
}

qint64 sizeOf(const QByteArray& path) {
  struct stat info {};
  return ::stat(path.constData(), &info) == 0 ? qint64(info.st_size) : 0;
}

// What the log holds from `offset` on. A FIFO or a device of that name
// would block the read: only a regular file is read (the engine writes no
// other), and only the little a failed load adds.
QByteArray addedSince(const QByteArray& path, qint64 offset) {
  const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return {};
  QByteArray added;
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
      info.st_size > offset && info.st_size - offset < (1 << 20)) {
    added.resize(qsizetype(info.st_size - offset));
    const ssize_t got = ::pread(fd, added.data(), size_t(added.size()), offset);
    added.resize(got > 0 ? qsizetype(got) : 0);
  }
  ::close(fd);
  return added.trimmed();
}

}  // namespace

LoadReport::LoadReport()
    : logPath_(logPathHere()), sizeBefore_(sizeOf(logPath_)) {}

void LoadReport::printFailure(const QString& world, std::FILE* err) const {
  const QByteArray added = addedSince(logPath_, sizeBefore_);
  if (added.isEmpty()) {
    std::fprintf(err,
                 "Heliovex: failed to load the world %s, aborting; nothing "
                 "was added to %s\n",
                 QFile::encodeName(world).constData(), logPath_.constData());
    return;
  }
  for (const QByteArray& line : added.split('\n')) {
    std::fprintf(err, "Heliovex: failed to load the world, aborting: %s\n",
                 line.constData());
  }
  std::fprintf(err, "Heliovex: this is written in %s\n", logPath_.constData());
}

}  // namespace app
