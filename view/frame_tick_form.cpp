// SPDX-License-Identifier: GPL-2.0-or-later
// The window's frame tick: the tick's passes on the window's own controls,
// operations and 3D view.
#include "app/form.h"
#include "ui/radio_group.h"
#include "ui/track_bar.h"
#include "view/frame_tick.h"
#include "view/label_caption.h"

namespace {

// Joins the tick's passes to the form: each call they make on the window is forwarded to the
// form's controls and operations. The object lives for one tick only and keeps nothing but a
// reference to the form.
class WindowOfTheTick : public view::FrameTickWindow {
 public:
  explicit WindowOfTheTick(TForm1& form) : form_(form) {}

  int32_t angledistPosition() override { return form_.Angledist->position(); }
  int32_t bankbarPosition() override { return form_.Bankbar->position(); }
  int32_t rg3dItem() override { return form_.RG3D->itemIndex(); }
  void setLabeldistCaption(std::string_view caption) override {
    view::setAutoSizedCaption(form_.Labeldist, caption);
  }
  void setLabelBankCaption(std::string_view caption) override {
    view::setAutoSizedCaption(form_.LabelBank, caption);
  }
  void UpdateCameraTrack(int32_t camera, view::Point3& target) override {
    form_.UpdateCameraTrack(camera, target);
  }
  void PresentSelection() override { form_.PresentSelection(); }
  void StepOrbits() override { form_.StepOrbits(); }
  engine::WindowHandle windowHandle() override { return kViewWindow; }

 private:
  TForm1& form_;
};

}  // namespace

void TForm1::Timer2Timer() {
  WindowOfTheTick window(*this);
  // The selection state and the model go in by reference, so each pass sees what the one before
  // changed. Frozen and CameraHandle are copied, so the tick's own state keeps their values until
  // the next tick.
  view::Timer2Timer(window, {view, model, panels.Frozen, CameraHandle});
}
