// SPDX-License-Identifier: GPL-2.0-or-later
// A main window on the recording engine, with message boxes, launcher and
// program end that the test sees and answers, in a fresh working directory.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <memory>
#include <string>
#include <vector>

#include "app/form.h"
#include "tests/support/recording_backend.h"

namespace test {

class FakeBoxes : public app::MessageBoxes {
 public:
  app::BoxAnswer show(const app::MessageBoxRequest& box, QWidget*) override {
    shown.push_back(box);
    if (whileOpen) whileOpen(box);
    return answer;
  }
  std::vector<app::MessageBoxRequest> shown;
  // Runs while the box is "open", as events do during a real one.
  std::function<void(const app::MessageBoxRequest&)> whileOpen;
  app::BoxAnswer answer = app::BoxAnswer::Ok;
};

class FakeLauncher : public app::Launcher {
 public:
  void launch(const QString& program, const QString& folder) override {
    launches.push_back({program, folder});
  }
  std::vector<std::pair<QString, QString>> launches;
};

class FormTest : public ::testing::Test {
 protected:
  FormTest() : previousFolder_(QDir::currentPath()) {
    QDir::setCurrent(folder_.path());
  }
  ~FormTest() override {
    form.reset();
    QDir::setCurrent(previousFolder_);
  }

  // Writes "Zentra.ini" in the working directory.
  void writeSettings(const std::string& bytes);
  // The window, created (FormCreate has run) on this fixture's services.
  TForm1& makeForm();

  RecordingBackend engine;
  std::shared_ptr<FakeBoxes> boxes = std::make_shared<FakeBoxes>();
  std::shared_ptr<FakeLauncher> launcher = std::make_shared<FakeLauncher>();
  std::vector<int> exitCodes;  // each request to end the program
  app::Picker pick;            // what a click on the view finds
  app::HeadStart headStart;    // the engine's work ahead, if a test sees it
  app::ViewFactory view;       // the 3D view, if a test has one
  std::unique_ptr<TForm1> form;

 private:
  QTemporaryDir folder_;
  QString previousFolder_;
};

}  // namespace test
