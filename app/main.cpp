// SPDX-License-Identifier: GPL-2.0-or-later
// The program's entry: the OpenGL engine, the one main window, the message
// loop.
#include <QApplication>
#include <QSurfaceFormat>
#include <csignal>

#include <malloc.h>  // Required for: mallopt

#include "app/application_start.h"
#include "app/command_line.h"
#include "app/form.h"
#include "app/gl_view.h"
#include "app/view_picture.h"
#include "app/world_names.h"
#include "engine/gl/gl_backend.h"

namespace {

// Mesa's software rasteriser bins each pass's triangles in 64 KiB blocks
// and frees all but one when the pass is done: with Tellus followed about
// 2 MB on the top of the heap every frame. At glibc's default 128 KiB trim
// threshold each frame gave that memory back to the system and faulted it
// in again (brk and page faults took 4-5 % of the process's time). A free
// top of up to 2 MiB is kept for the next frame instead. Set only once the
// world is uploaded: from the start, the memory the load frees would stay
// too, and the peak rose by 8 MB.
void keepFrameMemory() { mallopt(M_TRIM_THRESHOLD, 2 << 20); }

}  // namespace

int main(int argc, char** argv) {
  if (const auto status = app::answerCommandLine(argc, argv, stdout, stderr)) {
    return *status;
  }
  // Mesa's software rasteriser starts a thread for every core; for frames
  // of this size waking them all costs more processor time than they save.
  if (!qEnvironmentVariableIsSet("LP_NUM_THREADS")) {
    qputenv("LP_NUM_THREADS", "2");
  }
  // Must be chosen before the application object exists.
  QSurfaceFormat format;
  format.setVersion(3, 3);
  format.setProfile(QSurfaceFormat::CoreProfile);
  QSurfaceFormat::setDefaultFormat(format);

  // Large blocks (a world's decoded pictures, freed once the GL holds its
  // copy) come straight from the system and go back to it when freed,
  // instead of staying in the heap as the default's rising threshold lets
  // them.
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
  // A write past the file size limit fails with EFBIG and is reported as
  // any failed write, instead of ending the program.
  std::signal(SIGXFSZ, SIG_IGN);

  const auto application = app::startApplication(argc, argv);
  QApplication::setApplicationName("Heliovex");
  QApplication::setApplicationDisplayName(kApplicationTitle);
  // Task bars match the window with its desktop entry by this name.
  QApplication::setDesktopFileName("org.heliovex.Heliovex");
  QApplication::setStyle("Fusion");

  engine::gl::GlBackend engine;
  engine.requireNames({{app::kWorldObjects.begin(), app::kWorldObjects.end()},
                       {app::kWorldLights.begin(), app::kWorldLights.end()},
                       {app::kWorldCameras.begin(), app::kWorldCameras.end()}});
  app::Services services;
  services.backend = &engine;
  // The view's driver starts while the window is built and shown; the view
  // is made on the window's first paint.
  ViewDriverStart driverStart;
  services.view = [&driverStart](QWidget* parent, engine::WindowHandle window) {
    driverStart.wait();
    return makeGlView(parent, window);
  };
  services.pick = [&engine](int32_t camera, double x, double y) {
    return engine.objectAt(kViewWindow, camera, x, y);
  };
  services.viewPicture = [&engine](int32_t camera) {
    const auto frame = engine.picture(kViewWindow, camera);
    return frame.pixels.empty() ? QImage()
                                : app::frameImage(frame.width, frame.height,
                                                  frame.pixels.data());
  };
  services.headStart.loadWorld = [&engine](const char* file,
                                           const char* folder) {
    engine.preloadWorld(file, folder);
  };
  services.headStart.prepareFrame = [&engine](int32_t camera) {
    engine.prepareFrame(kViewWindow, camera);
    keepFrameMemory();
  };
  TForm1 window(std::move(services));
  window.showFullScreenWindow();
  window.activateWindow();
  return QApplication::exec();
}
