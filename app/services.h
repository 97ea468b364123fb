// SPDX-License-Identifier: GPL-2.0-or-later
// What the main window uses of the world outside it: the engine, random
// numbers, the clock, message boxes, starting and ending the program, and
// the 3D view. The real ones are the defaults; tests hand in their own.
#pragma once

#include <QImage>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>

#include "engine/backend.h"
#include "model/model_reset.h"  // RandomSource

class QWidget;

namespace app {

// The wall clock.
using Clock = std::function<std::chrono::system_clock::time_point()>;

// A modal message box as the program asks for it.
struct MessageBoxRequest {
  enum class Icon { None, Warning, Question, Critical };
  enum class Buttons { Ok, YesNo };
  QString caption;
  QString text;
  Icon icon = Icon::None;
  Buttons buttons = Buttons::Ok;
};
enum class BoxAnswer { Ok, Yes, No };

class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;
  // Shows the box over `owner` and waits for the answer; events keep being
  // dispatched meanwhile (paints, timers).
  virtual BoxAnswer show(const MessageBoxRequest& box, QWidget* owner) = 0;
};

class Launcher {
 public:
  virtual ~Launcher() = default;
  // Starts `program` (an absolute path) detached, in `workingDirectory`.
  virtual void launch(const QString& program,
                      const QString& workingDirectory) = 0;
};

// Makes the window's 3D view, a child of `parent` registered with the
// engine as the target of STATE_engine_render(window, ...). The window
// asks for it on its first paint, just before the engine starts, and lays
// it beneath its panels.
using ViewFactory =
    std::function<QWidget*(QWidget* parent, engine::WindowHandle window)>;

// The engine object that the 3D view shows at (x, y), in fractions of the
// view's width and height from its top left, as `camera` sees the scene; 0
// for none.
using Picker = std::function<int32_t(int32_t camera, double x, double y)>;

// The 3D view's frame as the engine draws it now for `camera`, at the
// frame's own size; a null image when nothing can be drawn.
using ViewPicture = std::function<QImage(int32_t camera)>;

// Work the engine can do ahead of the engine start's own calls, out of
// sight, so the first frame shows sooner. Empty: nothing is done ahead.
struct HeadStart {
  // Starts loading the world that the engine start will load.
  std::function<void(const char* file, const char* bitmapFolder)> loadWorld;
  // Draws `camera`'s first frame unshown, once the engine has started.
  std::function<void(int32_t camera)> prepareFrame;
};

struct Services {
  // Installed for the window's life when given; otherwise the caller
  // installs one.
  engine::Backend* backend = nullptr;
  // Empty: a generator seeded from the clock when the window is created.
  RandomSource random;
  Clock clock;
  std::shared_ptr<MessageBoxes> boxes;
  std::shared_ptr<Launcher> launcher;
  // Ends the message loop with an exit code; empty: QCoreApplication::exit.
  std::function<void(int exitCode)> terminate;
  // Empty: the window has no 3D view (as in the window's own tests).
  ViewFactory view;
  // Empty: a click on the view picks nothing.
  Picker pick;
  // Empty: pictures of the view are taken from its widget.
  ViewPicture viewPicture;
  HeadStart headStart;
};

// The defaults: the system clock, generator, Qt message boxes, a detached
// process start and the application's exit.
Clock systemClock();
RandomSource seededRandom(std::chrono::system_clock::time_point seed);
std::shared_ptr<MessageBoxes> qtMessageBoxes();
std::shared_ptr<Launcher> detachedLauncher();

}  // namespace app
