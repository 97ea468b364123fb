// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/application_start.h"

#include <cstdio>
#include <cstdlib>

namespace app {
namespace {

constexpr char kNeedsADisplay[] =
    "Heliovex: needs an X or Wayland display to show its window";

QtMessageHandler previousHandler = nullptr;

// While the platform starts, its complaints about the display are folded
// into the one line, and its fatal error ends the program with status 1.
void platformStartHandler(QtMsgType type, const QMessageLogContext& context,
                          const QString& message) {
  if (type == QtFatalMsg) {
    const QByteArray display = qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
                                   ? qgetenv("DISPLAY")
                                   : qgetenv("WAYLAND_DISPLAY");
    std::fprintf(stderr, "%s (the display \"%s\" cannot be reached)\n",
                 kNeedsADisplay, display.constData());
    std::_Exit(1);
  }
  if (QByteArray(context.category).startsWith("qt.qpa")) return;
  if (previousHandler) previousHandler(type, context, message);
}

bool displayNamed() {
  // A platform chosen by hand (offscreen, vnc, ...) needs neither.
  return qEnvironmentVariableIsSet("QT_QPA_PLATFORM") ||
         !qEnvironmentVariableIsEmpty("DISPLAY") ||
         !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

}  // namespace

std::unique_ptr<QApplication> startApplication(int& argc, char** argv) {
  if (!displayNamed()) {
    std::fprintf(stderr, "%s (neither DISPLAY nor WAYLAND_DISPLAY is set)\n",
                 kNeedsADisplay);
    std::exit(1);
  }
  previousHandler = qInstallMessageHandler(platformStartHandler);
  auto application = std::make_unique<QApplication>(argc, argv);
  qInstallMessageHandler(previousHandler);
  return application;
}

}  // namespace app
