// SPDX-License-Identifier: GPL-2.0-or-later
// A window for the view's members: created on the recording engine, its
// model holding the handles the engine gave out, and the camera and a
// planet placed. The 3D view is never shown, so no paint starts the engine.
#pragma once

#include <QGroupBox>
#include <QLabel>
#include <string>
#include <vector>

#include "tests/support/form_fixture.h"

namespace test {

class ViewFormTest : public FormTest {
 protected:
  ViewFormTest() {
    TForm1& window = makeForm();
    window.CameraHandle = engine.handleOf("camera");
    for (int body = 0; body < kBodyCount; ++body) {
      window.model.objectOf(body) =
          engine.handleOf("body" + std::to_string(body));
    }
    window.model.OrbitPlaneZ = 1000000;
    window.model.orbitOf(kSun) = {.X = 1024, .Y = 768};
    window.model.orbitOf(6) = {.X = 50000, .Y = -20000};
    engine.setCameraLocation(window.CameraHandle, 1024, 768, 1010000);
  }

  TForm1& window() { return *form; }

  // The pictures of the info box that are not hidden, by name.
  std::vector<std::string> picturesShown() {
    std::vector<std::string> shown;
    for (QLabel* picture : window().GBobj->findChildren<QLabel*>()) {
      const bool isBodyPicture =
          picture != window().Name && picture != window().rolltext &&
          picture != window().lines && picture != window().bigstars;
      if (isBodyPicture && !picture->isHidden()) {
        shown.push_back(picture->objectName().toStdString());
      }
    }
    return shown;
  }

  void selectAndPresent(int32_t body) {
    window().view.SelectedBody = body;
    window().PresentSelection();
  }
};

}  // namespace test
