// SPDX-License-Identifier: GPL-2.0-or-later
// The real program, started as a user starts it: from a folder of its own
// holding a copy of the runtime folder (the program, both worlds and
// Bitmaps/), where it reads and writes Zentra.ini and error.log.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>
#include <chrono>
#include <vector>

namespace e2e {

// A fresh copy of the runtime folder, removed with the object.
class RunFolder {
 public:
  RunFolder();
  // The folder the program runs in.
  QString path() const;
  QString file(const QString& name) const;
  bool exists(const QString& name) const;
  QByteArray read(const QString& name) const;
  void write(const QString& name, const QByteArray& bytes) const;
  void remove(const QString& name) const;
  // What the program wrote on its standard error, kept beside the folder.
  QString errorOutputFile() const;

 private:
  QTemporaryDir root_;
};

// The processes whose working folder is `folder`: a program that restarted
// itself there shows up here.
std::vector<qint64> processesWorkingIn(const QString& folder);

class RunningProgram {
 public:
  // Starts `program` in `workingDirectory` with `environment`, its standard
  // error going to `errorFile`; throws std::runtime_error when it cannot
  // start.
  RunningProgram(const QString& program, const QString& workingDirectory,
                 QProcessEnvironment environment, const QString& errorFile);
  // Kills the program if it still runs.
  ~RunningProgram();
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;

  qint64 pid() const { return pid_; }
  bool running();
  // True once the program has ended, within `timeout`.
  bool waitForExit(std::chrono::milliseconds timeout);
  // How it ended: a normal exit with a status, or a crash (a signal).
  bool crashed() const;
  int exitStatus() const;

 private:
  QProcess process_;
  qint64 pid_ = 0;
};

}  // namespace e2e
