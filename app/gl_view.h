// SPDX-License-Identifier: GPL-2.0-or-later
// The window's 3D view: an OpenGL widget that the GL engine draws into.
#pragma once

#include "app/services.h"

// Makes the view as a child of `parent` and attaches it to the engine under
// `window`; it detaches itself when destroyed.
QWidget* makeGlView(QWidget* parent, engine::WindowHandle window);
