// Handlers whose subsystems have not been written yet. Each stays empty here
// until its piece moves it into the file named beside it.
#include "app/form.h"

// view/
void TForm1::Timer2Timer() {}        // frame tick: view/frame_tick
void TForm1::PresentSelection() {}   // body presentation: view/selection
void TForm1::UpdateCameraTrack() {}  // camera track: view/camera_track
void TForm1::PlanApproach(const std::array<double, 3>&,
                          std::array<double, 3>&) {}  // view/camera_track

