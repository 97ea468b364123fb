// SPDX-License-Identifier: GPL-2.0-or-later
// The window's presentation of the selected body: the scene on the window's
// display options, and the info box's name, picture and description.
#include <QMovie>
#include <QPixmap>

#include "app/form.h"
#include "model/catalogue.h"
#include "ui/radio_group.h"
#include "view/label_caption.h"
#include "view/presentation.h"

namespace {

class InfoBoxOfTheWindow : public view::InfoBox {
 public:
  explicit InfoBoxOfTheWindow(TForm1& form) : form_(form) {}

  // One portrait shows at a time: each is read from the resources as it
  // shows and let go once hidden, where all of them held 1.3 MB. The Sun's
  // is a movie, and stays.
  void hidePicturesExcept(const view::BodyInfo& info) override {
    for (int32_t body = 0; body < kBodyCount; ++body) {
      if (body == info.Body) continue;
      pictureOf(body)->hide();
      if (body != kSun) pictureOf(body)->clear();
    }
    // The Sun's picture is animated: it plays only while it can be seen.
    if (info.Body != kSun) pause(*form_.sunMovie);
  }

  void show(const view::BodyInfo& info) override {
    view::setAutoSizedCaption(form_.Name, info.Name);
    QLabel* picture = pictureOf(info.Body);
    if (info.Body != kSun && picture->pixmap().isNull()) {
      picture->setPixmap(QPixmap(QStringLiteral(":/pictures/") +
                                 kBodyPictures[info.Body].file));
    }
    picture->show();
    if (info.Body == kSun) play(*form_.sunMovie);
    const QLatin1String description(info.Description.data(),
                                    qsizetype(info.Description.size()));
    if (form_.rolltext->text() != description) {
      form_.rolltext->setText(description);
    }
  }

 private:
  QLabel* pictureOf(int32_t body) const {
    return form_.*kBodyPictureLabels[body];
  }

  static void pause(QMovie& movie) {
    if (movie.state() == QMovie::Running) movie.setPaused(true);
  }

  static void play(QMovie& movie) {
    if (movie.state() == QMovie::NotRunning) {
      movie.start();
    } else if (movie.state() == QMovie::Paused) {
      movie.setPaused(false);
    }
  }

  TForm1& form_;
};

}  // namespace

void TForm1::PresentSelection() {
  InfoBoxOfTheWindow infoBox(*this);
  view::PresentSelection(view.SelectedBody, model,
                         {.ObjectsVisibleItem = RGObjectsVisible->itemIndex(),
                          .AtmosItem = RGAtmos->itemIndex(),
                          .LightsOn = panels.LightsOn},
                         infoBox);
}
