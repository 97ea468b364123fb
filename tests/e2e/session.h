// SPDX-License-Identifier: GPL-2.0-or-later
// One user's session with the real program: an X screen and a run folder of
// the test's own, the program started from that folder, and the steps a
// user takes: answering its boxes, clicking, looking.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <chrono>
#include <memory>
#include <optional>

#include "tests/e2e/program.h"
#include "tests/e2e/x_display.h"

namespace e2e {

// Window titles, as xdotool patterns. They match the X property WM_NAME.
// The main window and the program's plain and question boxes all carry the
// application title; the main window is told apart by its size.
inline constexpr char kBoxTitle[] = "^Heliovex 3\\.7$";
inline constexpr char kMainTitle[] = "^Heliovex 3\\.7$";
// The error box:
inline constexpr char kErrorBoxTitle[] = "^Error$";

// The main window is a screen wide, or the framed window's 1024 pixels; no
// box is half as wide.
inline bool isMainWindow(const Window& window) {
  return window.geometry.width() >= 1000;
}

class Session : public ::testing::Test {
 protected:
  void TearDown() override;

  // Starts the program in the run folder.
  void start();
  // Starts `path` (the program or its launcher) in `workingDirectory`.
  void startProgram(const QString& path, const QString& workingDirectory,
                    const QProcessEnvironment& environment);
  // Answers "No 3D-card hardware found" (the software renderer is not a 3D
  // card) and waits until the model runs and the view is drawn.
  void answerTheCardBox();
  void startAndAnswerTheCardBox();
  // Waits for a box titled `title`, presses `keys` in it and waits until
  // it has gone; false when no such box came or it stayed.
  bool answerBox(const char* title, const QString& keys);
  // Waits until the window runs its model and its view shows a frame.
  bool waitUntilRunning();
  // Opens the preferences, chooses "True Worlds" On and confirms both
  // boxes; the program must then end with exit status 0 for its restart.
  void chooseTrueWorldsAndRestart();
  // Clicks Quit; the program must end with exit status 0, and no sanitizer
  // may have reported anything.
  void quit();
  // The program's main window, when it is shown.
  std::vector<Window> mainWindows() const;
  // Whether the program's standard error holds a sanitizer's report.
  bool sanitizerReported() const;

  QImage screen() const { return display.screenshot(); }
  void click(QPoint at) const { display.click(at); }
  // Polls screenshots until `shows` holds; false after `timeout`.
  bool waitForScreen(const std::function<bool(const QImage&)>& shows,
                     std::chrono::milliseconds timeout);

  XDisplay display;
  RunFolder folder;
  std::unique_ptr<RunningProgram> program;
};

// A screen region that shows a drawn frame of the view (stars at least).
bool viewIsDrawn(const QImage& screen);

}  // namespace e2e
