// Handlers whose subsystems have not been written yet. Each stays empty here
// until its piece moves it into the file named beside it.
#include "app/form.h"

// model/
void TForm1::ResetModel() {}         // model reset: model/model_reset
void TForm1::StepOrbits() {}         // orbit step: model/orbit_step
void TForm1::TrackSpeedChange() {}   // speed control: model/sliders
void TForm1::ModelScaleChange() {}   // model scale control: model/sliders
void TForm1::ZoomScaleChange() {}    // zoom control: model/sliders
void TForm1::RotateSpeedChange() {}  // spin control: model/sliders

// view/
void TForm1::Timer2Timer() {}        // frame tick: view/frame_tick
void TForm1::RGobjClick() {}         // object selection: view/selection
void TForm1::PresentSelection() {}   // body presentation: view/selection
void TForm1::UpdateCameraTrack() {}  // camera track: view/camera_track
void TForm1::PlanApproach(const std::array<double, 3>&,
                          std::array<double, 3>&) {}  // view/camera_track

