// The window's presentation of the selected body: the scene on the window's
// display options, and the info box's name, picture and description.
#include <QMovie>

#include "app/form.h"
#include "ui/radio_group.h"
#include "view/label_caption.h"
#include "view/presentation.h"

namespace {

// The info box's picture of each body, in body order.
constexpr std::array<QLabel * TForm1::*, kBodyCount> kPictures = {
    &TForm1::sun,    &TForm1::mercury,   &TForm1::Venus,    &TForm1::tellus,
    &TForm1::Mars,   &TForm1::Moon,      &TForm1::Jupiter,  &TForm1::Saturn,
    &TForm1::Uranus, &TForm1::Neptune,   &TForm1::Pluto,    &TForm1::io,
    &TForm1::europa, &TForm1::ganymedes, &TForm1::callisto, &TForm1::rhea,
    &TForm1::titan,  &TForm1::japetus,   &TForm1::triton,   &TForm1::charon};

class InfoBoxOfTheWindow : public view::InfoBox {
 public:
  explicit InfoBoxOfTheWindow(TForm1& form) : form_(form) {}

  void hidePicturesExcept(const view::BodyInfo& info) override {
    for (int32_t body = 0; body < kBodyCount; ++body) {
      if (body != info.Body) pictureOf(body)->hide();
    }
    // The Sun's picture is animated: it plays only while it can be seen.
    if (info.Body != kSun) pause(*form_.sunMovie);
  }

  void show(const view::BodyInfo& info) override {
    view::setAutoSizedCaption(form_.Name, info.Name);
    pictureOf(info.Body)->show();
    if (info.Body == kSun) play(*form_.sunMovie);
    const QLatin1String description(info.Description.data(),
                                    qsizetype(info.Description.size()));
    if (form_.rolltext->text() != description) {
      form_.rolltext->setText(description);
    }
  }

 private:
  QLabel* pictureOf(int32_t body) const { return form_.*kPictures[body]; }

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
