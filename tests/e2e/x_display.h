// SPDX-License-Identifier: GPL-2.0-or-later
// A virtual X screen of one test's own (Xvfb, 1280 x 1024, 24 bits), and
// what a user does on it: looking at the screen and its windows, clicking,
// pressing keys. The server picks a free display number itself
// (-displayfd), so tests running side by side never meet on one display.
#pragma once

#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <vector>

namespace e2e {

struct Window {
  QString id;
  QString name;  // the title, as the X server holds it
  QRect geometry;
};

class XDisplay {
 public:
  // Starts the server; throws std::runtime_error when it cannot.
  XDisplay();
  ~XDisplay();
  XDisplay(const XDisplay&) = delete;
  XDisplay& operator=(const XDisplay&) = delete;

  // ":N"
  const QString& name() const { return name_; }
  // This process's environment for a program shown on this display.
  QProcessEnvironment environment() const;

  // The whole screen, 1280 x 1024.
  QImage screenshot() const;
  // The mapped windows whose title matches the regular expression.
  std::vector<Window> windows(const QString& titlePattern) const;

  void click(QPoint at) const;
  // Turns the wheel at `at`: notches away from the user above 0.
  void turnWheel(QPoint at, int notches) const;
  // Presses the left button at `from`, moves to `to` and lets go there.
  void drag(QPoint from, QPoint to) const;
  // The value of a property of `window` as xprop prints it ("NAME = ...").
  QString property(const Window& window, const QString& name) const;
  // Gives `window` the keyboard, then presses `keys` (xdotool key names,
  // such as "Return" or "n").
  void pressKeys(const Window& window, const QString& keys) const;
  void pressKeys(const QString& keys) const;

 private:
  // Runs an X client on this display; its standard output, or nothing
  // when it fails.
  QByteArray run(const QString& program, const QStringList& arguments) const;

  QProcess server_;
  QString name_;
};

}  // namespace e2e
