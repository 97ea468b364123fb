#include "app/services.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QProcess>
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

class DetachedLauncher : public Launcher {
 public:
  void launch(const QString& program,
              const QString& workingDirectory) override {
    QProcess::startDetached(program, {}, workingDirectory);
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
