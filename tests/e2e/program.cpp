// SPDX-License-Identifier: GPL-2.0-or-later
#include "tests/e2e/program.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace e2e {
namespace {

// Mirrors the tree below `from` into `to`, creating `to` first so that files at the top level have
// a folder to land in. The first entry that fails ends the copy with an exception.
void copyFolder(const QString& from, const QString& to) {
  QDir().mkpath(to);
  QDirIterator entries(from, QDir::AllEntries | QDir::NoDotAndDotDot,
                       QDirIterator::Subdirectories);
  while (entries.hasNext()) {
    const QFileInfo entry(entries.next());
    // With `from` as /a and an entry /a/Bitmaps/x, the relative path is Bitmaps/x and the target
    // `to`/Bitmaps/x.
    const QString target =
        to + "/" + QDir(from).relativeFilePath(entry.filePath());
    // QFile::copy neither creates folders nor overwrites a file, so it needs the target's folder
    // in place and the target's name free.
    const bool copied = entry.isDir() ? QDir().mkpath(target)
                                      : QFile::copy(entry.filePath(), target);
    if (!copied)
      throw std::runtime_error("cannot copy " + target.toStdString());
  }
}

}  // namespace

RunFolder::RunFolder() {
  if (!root_.isValid()) throw std::runtime_error("no temporary folder");
  copyFolder(HELIOVEX_E2E_RUNTIME_DIR, path());
}

// A subfolder of the temporary root, so that stderr.txt, kept in the root, stays out of the folder
// the program sees.
QString RunFolder::path() const { return root_.filePath("run"); }

QString RunFolder::file(const QString& name) const {
  return path() + "/" + name;
}

bool RunFolder::exists(const QString& name) const {
  return QFileInfo::exists(file(name));
}

// A file that cannot be opened reads as empty; exists() tells a missing file from an empty one.
QByteArray RunFolder::read(const QString& name) const {
  QFile in(file(name));
  if (!in.open(QIODevice::ReadOnly)) return {};
  return in.readAll();
}

void RunFolder::write(const QString& name, const QByteArray& bytes) const {
  QFile out(file(name));
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
      out.write(bytes) != bytes.size()) {
    throw std::runtime_error("cannot write " + name.toStdString());
  }
}

void RunFolder::remove(const QString& name) const {
  const QFileInfo entry(file(name));
  if (entry.isDir()) {
    QDir(entry.filePath()).removeRecursively();
  } else {
    QFile::remove(entry.filePath());
  }
}

QString RunFolder::errorOutputFile() const {
  return root_.filePath("stderr.txt");
}

std::vector<qint64> processesWorkingIn(const QString& folder) {
  // The cwd links in /proc hold resolved paths, so a folder reached through a symbolic link would
  // match nothing without this.
  const QString wanted = QFileInfo(folder).canonicalFilePath();
  std::vector<qint64> found;
  for (const QString& entry : QDir("/proc").entryList(QDir::Dirs)) {
    bool isPid = false;
    const qint64 pid = entry.toLongLong(&isPid);
    if (!isPid) continue;
    const QString cwd = QFileInfo("/proc/" + entry + "/cwd").symLinkTarget();
    // Both sides can be empty, `cwd` for an unreadable link and `wanted` for a missing folder; the
    // first test keeps those from matching.
    if (!cwd.isEmpty() && cwd == wanted) found.push_back(pid);
  }
  return found;
}

RunningProgram::RunningProgram(const QString& program,
                               const QString& workingDirectory,
                               QProcessEnvironment environment,
                               const QString& errorFile) {
  // In a sanitized build: the OpenGL driver and the toolkit's plugins are
  // unloaded before the leak check runs, and their leaks can then be told
  // neither from ours nor apart; the unit tests check our leaks. The other
  // checks stay on, and the last value of an option wins.
  environment.insert("ASAN_OPTIONS",
                     environment.value("ASAN_OPTIONS") + ":detect_leaks=0");
  process_.setProcessEnvironment(environment);
  process_.setWorkingDirectory(workingDirectory);
  process_.setStandardOutputFile(QProcess::nullDevice());
  // Appending keeps the output of earlier starts that used the same file.
  process_.setStandardErrorFile(errorFile, QIODevice::Append);
  process_.start(program, {});
  if (!process_.waitForStarted(30000)) {
    throw std::runtime_error(program.toStdString() + " cannot be started");
  }
  // Kept here because QProcess reports 0 once the process has ended.
  pid_ = process_.processId();
}

RunningProgram::~RunningProgram() {
  if (!running()) return;
  process_.kill();
  process_.waitForFinished(10000);
}

bool RunningProgram::running() {
  // Only a wait lets QProcess notice an end.
  process_.waitForFinished(0);
  return process_.state() != QProcess::NotRunning;
}

bool RunningProgram::waitForExit(std::chrono::milliseconds timeout) {
  process_.waitForFinished(static_cast<int>(timeout.count()));
  // The state decides, since waitForFinished also returns false for a process that had already
  // ended.
  return process_.state() == QProcess::NotRunning;
}

bool RunningProgram::crashed() const {
  return process_.exitStatus() == QProcess::CrashExit;
}

// Meaningful only after the program has ended and crashed() is false.
int RunningProgram::exitStatus() const { return process_.exitCode(); }

}  // namespace e2e
