// SPDX-License-Identifier: GPL-2.0-or-later
#include "bench/support/application.h"

#include <QApplication>

namespace bench {

// Creates the QApplication once, setting the platform first because the constructor reads it.
void ensureApplication() {
  // Static because QApplication keeps a reference to argc and argv.
  static int argc = 1;
  static char name[] = "heliovex-bench";
  static char* argv[] = {name, nullptr};
  if (QApplication::instance() != nullptr) return;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication application(argc, argv);
}

}  // namespace bench
