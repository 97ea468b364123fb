// SPDX-License-Identifier: GPL-2.0-or-later
// The window's 3D view: an OpenGL widget that the GL engine draws into.
#pragma once

#include <thread>

#include "app/services.h"

// Starts the OpenGL driver that the view's context will use, on a thread of
// its own, while the window is built and shown: the first context a process
// makes loads the driver and, with a software rasteriser, its code
// generator, which takes longer than building the window. The view's own
// context, made once wait() has returned, finds it started.
class ViewDriverStart {
 public:
  ViewDriverStart();
  ~ViewDriverStart() { wait(); }
  ViewDriverStart(const ViewDriverStart&) = delete;
  ViewDriverStart& operator=(const ViewDriverStart&) = delete;
  void wait();

 private:
  std::thread thread_;
};

// Makes the view as a child of `parent` and attaches it to the engine under
// `window`; it detaches itself when destroyed.
QWidget* makeGlView(QWidget* parent, engine::WindowHandle window);
