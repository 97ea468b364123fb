// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/services.h"

#include <sys/wait.h>  // Required for: waitpid
#include <unistd.h>    // Required for: fork, execv, readlink

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <climits>
#include <random>

namespace app {
namespace {

QMessageBox::Icon qtIcon(MessageBoxRequest::Icon icon) {
  switch (icon) {
    case MessageBoxRequest::Icon::Warning:
      return QMessageBox::Warning;
    case MessageBoxRequest::Icon::Question:
      return QMessageBox::Question;
    case MessageBoxRequest::Icon::Critical:
      return QMessageBox::Critical;
    case MessageBoxRequest::Icon::None:
      break;
  }
  return QMessageBox::NoIcon;
}

class QtMessageBoxes : public MessageBoxes {
 public:
  BoxAnswer show(const MessageBoxRequest& box, QWidget* owner) override {
    const bool yesNo = box.buttons == MessageBoxRequest::Buttons::YesNo;
    // The program writes its line breaks as CR LF.
    QString text = box.text;
    text.replace("\r\n", "\n");
    QMessageBox dialog(
        qtIcon(box.icon), box.caption, text,
        yesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, owner);
    const int answer = dialog.exec();
    if (!yesNo) return BoxAnswer::Ok;
    return answer == QMessageBox::Yes ? BoxAnswer::Yes : BoxAnswer::No;
  }
};

// The running program's own file, as the file system's bytes.
QByteArray ownExecutable() {
  char path[PATH_MAX];
  const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
  return length > 0 ? QByteArray(path, length) : QByteArray();
}

// Paths go to the new process as the file system's bytes: the program's own
// file and the working folder are never taken through their decoded names,
// which lose the bytes of a name that is not UTF-8.
class DetachedLauncher : public Launcher {
 public:
  void launch(const QString& program,
              const QString& workingDirectory) override {
    const QByteArray file = program == QCoreApplication::applicationFilePath()
                                ? ownExecutable()
                                : QFile::encodeName(program);
    const bool here = workingDirectory == QDir::currentPath();
    const QByteArray folder = QFile::encodeName(workingDirectory);
    if (file.isEmpty()) return;
    char* const arguments[] = {const_cast<char*>(file.constData()), nullptr};
    // Started from a child that ends at once, so the new program belongs to
    // no one and leaves no zombie.
    const pid_t child = ::fork();
    if (child == 0) {
      ::setsid();
      if (::fork() == 0) {
        if (here || ::chdir(folder.constData()) == 0) {
          ::execv(file.constData(), arguments);
        }
      }
      ::_exit(0);
    }
    if (child > 0) ::waitpid(child, nullptr, 0);
  }
};

}  // namespace

Clock systemClock() {
  return [] { return std::chrono::system_clock::now(); };
}

RandomSource seededRandom(std::chrono::system_clock::time_point seed) {
  auto generator = std::make_shared<std::mt19937_64>(
      static_cast<uint64_t>(seed.time_since_epoch().count()));
  return [generator](int lo, int hi) {
    return std::uniform_int_distribution<int>(lo, hi)(*generator);
  };
}

std::shared_ptr<MessageBoxes> qtMessageBoxes() {
  return std::make_shared<QtMessageBoxes>();
}

std::shared_ptr<Launcher> detachedLauncher() {
  return std::make_shared<DetachedLauncher>();
}

}  // namespace app
