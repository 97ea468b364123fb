// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/load_report.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace app {

LoadReport::LoadReport()
    : logPath_(QDir::current().absoluteFilePath("error.log")),
      sizeBefore_(QFileInfo(logPath_).size()) {}

void LoadReport::printFailure(const QString& world, std::FILE* err) const {
  QFile log(logPath_);
  QByteArray added;
  // A FIFO or a device of that name would block the read: only a regular
  // file is opened (the engine writes no other).
  if (QFileInfo(logPath_).isFile() && log.open(QIODevice::ReadOnly) &&
      log.size() > sizeBefore_ && log.seek(sizeBefore_)) {
    added = log.readAll().trimmed();
  }
  const QByteArray path = QFile::encodeName(logPath_);
  if (added.isEmpty()) {
    std::fprintf(err,
                 "Heliovex: failed to load the world %s, aborting; nothing "
                 "was added to %s\n",
                 QFile::encodeName(world).constData(), path.constData());
    return;
  }
  for (const QByteArray& line : added.split('\n')) {
    std::fprintf(err, "Heliovex: failed to load the world, aborting: %s\n",
                 line.constData());
  }
  std::fprintf(err, "Heliovex: this is written in %s\n", path.constData());
}

}  // namespace app
