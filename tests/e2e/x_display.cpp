// SPDX-License-Identifier: GPL-2.0-or-later
#include "tests/e2e/x_display.h"

#include <QRegularExpression>
#include <cstdlib>
#include <stdexcept>

#include "tests/e2e/patience.h"

namespace e2e {

XDisplay::XDisplay() {
  // -displayfd 1: the server writes the number it chose to its standard
  // output once it accepts clients.
  server_.setProcessChannelMode(QProcess::SeparateChannels);
  server_.setStandardErrorFile(QProcess::nullDevice());
  server_.start("Xvfb", {"-displayfd", "1", "-screen", "0", "1280x1024x24",
                         "-nolisten", "tcp", "-noreset"});
  if (!server_.waitForStarted(10000)) {
    throw std::runtime_error("Xvfb cannot be started");
  }
  QByteArray number;
  const auto ready = eventually(
      [&] {
        server_.waitForReadyRead(100);
        number += server_.readAllStandardOutput();
        return number.contains('\n') || server_.state() == QProcess::NotRunning;
      },
      patience(std::chrono::seconds(20)));
  if (!ready || !number.contains('\n')) {
    throw std::runtime_error("Xvfb named no display");
  }
  name_ = ":" + QString::fromLatin1(number.trimmed());
}

XDisplay::~XDisplay() {
  server_.terminate();
  if (!server_.waitForFinished(5000)) {
    server_.kill();
    server_.waitForFinished(5000);
  }
}

QProcessEnvironment XDisplay::environment() const {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("DISPLAY", name_);
  // The tests' own toolkit runs offscreen; the program must not.
  environment.remove("QT_QPA_PLATFORM");
  environment.remove("WAYLAND_DISPLAY");
  return environment;
}

QByteArray XDisplay::run(const QString& program,
                         const QStringList& arguments) const {
  QProcess client;
  client.setProcessEnvironment(environment());
  client.setStandardErrorFile(QProcess::nullDevice());
  client.start(program, arguments);
  if (!client.waitForFinished(30000) ||
      client.exitStatus() != QProcess::NormalExit || client.exitCode() != 0) {
    client.kill();
    client.waitForFinished(1000);
    return {};
  }
  return client.readAllStandardOutput();
}

QImage XDisplay::screenshot() const {
  // PPM: no compression, so a shot takes a tenth of a second.
  QImage shot = QImage::fromData(
      run("import", {"-display", name_, "-window", "root", "ppm:-"}), "PPM");
  return shot.convertToFormat(QImage::Format_RGB32);
}

std::vector<Window> XDisplay::windows(const QString& titlePattern) const {
  std::vector<Window> found;
  const QByteArray ids =
      run("xdotool", {"search", "--onlyvisible", "--name", titlePattern});
  static const QRegularExpression kShellValue("^(\\w+)=(-?\\d+)$");
  for (const QByteArray& id : ids.split('\n')) {
    if (id.isEmpty()) continue;
    Window window{QString::fromLatin1(id), {}, {}};
    // A window may go between the search and these questions.
    const QByteArray name = run("xdotool", {"getwindowname", window.id});
    const QByteArray shape =
        run("xdotool", {"getwindowgeometry", "--shell", window.id});
    if (name.isEmpty() || shape.isEmpty()) continue;
    window.name = QString::fromUtf8(name).trimmed();
    int x = 0, y = 0, width = 0, height = 0;
    for (const QString& line : QString::fromLatin1(shape).split('\n')) {
      const auto match = kShellValue.match(line.trimmed());
      if (!match.hasMatch()) continue;
      const int value = match.captured(2).toInt();
      const QString key = match.captured(1);
      if (key == "X") x = value;
      if (key == "Y") y = value;
      if (key == "WIDTH") width = value;
      if (key == "HEIGHT") height = value;
    }
    window.geometry = QRect(x, y, width, height);
    found.push_back(window);
  }
  return found;
}

void XDisplay::click(QPoint at) const {
  // The server takes the move and the click in order. (--sync would wait
  // for a motion that never comes when the pointer is there already.)
  run("xdotool", {"mousemove", QString::number(at.x()), QString::number(at.y()),
                  "click", "1"});
}

void XDisplay::turnWheel(QPoint at, int notches) const {
  QStringList arguments = {"mousemove", QString::number(at.x()),
                           QString::number(at.y())};
  for (int i = 0; i < std::abs(notches); ++i) {
    arguments << "click" << (notches > 0 ? "4" : "5");
  }
  run("xdotool", arguments);
}

void XDisplay::drag(QPoint from, QPoint to) const {
  // In steps, as a hand moves, each one an event of its own.
  QStringList arguments = {"mousemove", QString::number(from.x()),
                           QString::number(from.y()), "mousedown", "1"};
  for (int step = 1; step <= 5; ++step) {
    const QPoint at = from + (to - from) * step / 5;
    arguments << "mousemove" << QString::number(at.x())
              << QString::number(at.y()) << "sleep"
              << "0.05";
  }
  arguments << "mouseup"
            << "1";
  run("xdotool", arguments);
}

QString XDisplay::property(const Window& window, const QString& name) const {
  return QString::fromUtf8(run("xprop", {"-id", window.id, name})).trimmed();
}

void XDisplay::pressKeys(const Window& window, const QString& keys) const {
  // No window manager runs, so the focus is given directly.
  run("xdotool", {"windowfocus", window.id, "key", keys});
}

void XDisplay::pressKeys(const QString& keys) const {
  run("xdotool", {"key", keys});
}

}  // namespace e2e
