// SPDX-License-Identifier: GPL-2.0-or-later
// A failed world load told on the terminal as well as in its box: the lines
// the engine added to error.log during the load, and the log's full path.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdio>

namespace app {

class LoadReport {
 public:
  // Notes how much error.log (in the working folder) holds before a load.
  LoadReport();
  // Prints on `err` why loading `world` failed: what the load added to the
  // log, and where the log is.
  void printFailure(const QString& world, std::FILE* err) const;

 private:
  QByteArray logPath_;  // the file system's bytes
  qint64 sizeBefore_;
};

}  // namespace app
