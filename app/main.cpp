// The program's entry: the OpenGL engine, the one main window, the message
// loop.
#include <QApplication>
#include <QSurfaceFormat>

#include "app/form.h"
#include "app/gl_view.h"
#include "engine/gl/gl_backend.h"

int main(int argc, char** argv) {
  // Must be chosen before the application object exists.
  QSurfaceFormat format;
  format.setVersion(3, 3);
  format.setProfile(QSurfaceFormat::CoreProfile);
  format.setDepthBufferSize(24);
  QSurfaceFormat::setDefaultFormat(format);

  QApplication app(argc, argv);
  QApplication::setApplicationName("Heliovex");
  QApplication::setApplicationDisplayName(kApplicationTitle);
  QApplication::setStyle("Fusion");

  engine::gl::GlBackend engine;
  app::Services services;
  services.backend = &engine;
  services.view = makeGlView;
  TForm1 window(std::move(services));
  window.showMaximized();
  window.activateWindow();
  return QApplication::exec();
}
