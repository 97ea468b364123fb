// The program's entry: one frameless, maximised main window.
#include <QApplication>
#include <QScreen>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationDisplayName("Heliovex 3.7");
  QWidget window;
  window.setWindowTitle("Heliovex 3.7");
  window.setWindowFlag(Qt::FramelessWindowHint);
  window.setStyleSheet("background: black");
  window.setGeometry(window.screen()->availableGeometry());
  window.showMaximized();
  return QApplication::exec();
}
