// SPDX-License-Identifier: GPL-2.0-or-later
// The window's life: creation, the engine start on the first paint,
// activation and the close with its restart. Also the message boxes and the
// one report of failures that no handler caught.
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QTimer>

#include "app/form.h"
#include "app/load_report.h"
#include "app/view_mouse.h"
#include "engine/state3d.h"
#include "panels/settings_file.h"
#include "ui/radio_group.h"

TForm1::TForm1(app::Services services)
    : services_(std::move(services)), random_(services_.random) {
  if (!services_.clock) services_.clock = app::systemClock();
  if (!services_.boxes) services_.boxes = app::qtMessageBoxes();
  if (!services_.launcher) services_.launcher = app::detachedLauncher();
  if (!services_.terminate) {
    services_.terminate = [](int code) { QCoreApplication::exit(code); };
  }
  if (services_.backend) engine::install(*services_.backend);

  setWindowTitle(QString("Heliovex ") + kAuthorNotice);
  setWindowFlag(Qt::FramelessWindowHint);
  setWindowIcon(QIcon(":/pictures/icon.png"));
  setCursor(Qt::CrossCursor);
  QPalette black = palette();
  black.setColor(QPalette::Window, Qt::black);
  setPalette(black);
  setAutoFillBackground(true);
  // Covers the screen also where no window manager maximises it.
  setGeometry(QGuiApplication::primaryScreen()->availableGeometry());

  buildLayout();
  buildDesktop();
  connect(
      qApp, &QGuiApplication::applicationStateChanged, this,
      [this](Qt::ApplicationState state) { onApplicationStateChanged(state); });
  runGuarded([this] { FormCreate(); });
}

TForm1::~TForm1() {
  if (services_.backend && engine::installed() == services_.backend) {
    engine::uninstall();
  }
}

namespace {

const char* worldFile(const ui::SettingsLines& settings) {
  return detailedWorldChosen(settings) ? "Heliovex.wld" : "Heliovexsmall.wld";
}

}  // namespace

void TForm1::FormCreate() {
  if (!random_) random_ = app::seededRandom(services_.clock());
  panels.Frozen = 0;
  RestartRequest = 0;
  panels.FactIndex = 0;
  panels.LightsOn = 0;
  LoadSettings();
  // The world loads while the window is shown, the card is checked and its
  // box is open.
  if (services_.headStart.loadWorld) {
    services_.headStart.loadWorld(worldFile(IniMemo), "Bitmaps");
  }
  EngineReady = false;
  CameraName = "camera";
  FirstPaintPending = -1;
}

void TForm1::FormPaint() {
  // A paint that arrives while one of the start's own message boxes is open
  // must neither start the engine again nor reset a model half started.
  if (inPaintHandler_ || terminating_) return;
  const QScopedValueRollback<bool> busy(inPaintHandler_, true);
  if (FirstPaintPending != 0 && !EngineReady && !Button4->isEnabled()) {
    if (!startEngine()) return;
  }
  if (!EngineReady || !Button4->isEnabled()) ResetModel();
  if (EngineReady && !framePrepared_) prepareFirstFrame();
}

// The frame timer's first tick comes a full interval after the engine
// start; the engine uploads the world and builds its shaders meanwhile,
// once the panels have been repainted.
void TForm1::prepareFirstFrame() {
  framePrepared_ = true;
  if (!services_.headStart.prepareFrame) return;
  QTimer::singleShot(0, this, [this] {
    runGuarded([this] { services_.headStart.prepareFrame(CameraHandle); });
  });
}

// The engine start; false when it ended early at one of its failures.
bool TForm1::startEngine() {
  const char* world = worldFile(IniMemo);
  const bool cardPresent = STATE_3D_card_check_hardware_support() != 0;
  if (!cardPresent) showPlainBox("No 3D-card hardware found");
  FirstPaintPending = 0;

  const app::LoadReport loadReport;
  if (STATE_engine_load_world(world, "", "Bitmaps", 0) != 0) {
    loadReport.printFailure(world, stderr);
    showErrorBox(
        "Failed to load world, aborting.\r\n"
        "Look at error.log to see why");
    terminating_ = true;
    services_.terminate(1);
    return false;
  }

  RG3D->setEnabled(false);
  RG3D->setItemIndex(1);
  if (cardPresent) {
    const int32_t started = STATE_3D_card_use(1);
    RG3D->setItemIndex(0);
    RG3D->setEnabled(true);
    if (started == -1) {
      showErrorBox(
          QString("An error occured when try to init 3D accellerator card\r\n"
                  "Please, contact to %1.")
              .arg(kSupportAddress));
      return false;
    }
  }
  STATE_3D_card_use(0);
  RG3D->setItemIndex(1);

  STATE_engine_set_picture_quality(480000);
  STATE_engine_set_atmospheric_effect_intensity(0.01);
  STATE_engine_set_resolution(800, 600, 16);
  CameraHandle = STATE_camera_get_using_name(CameraName.toUtf8().constData());
  STATE_camera_set_chase_softness(CameraHandle, 0.001);
  STATE_camera_set_elasticity(CameraHandle, 0.001);
  return true;
}

void TForm1::FormActivate() { RestartRequest = 0; }

void TForm1::FormClose() {
  if (RestartRequest != 10) return;
  RestartRequest = 0;
  // The program's own executable by its absolute path, never a file of that
  // name that happens to lie in the working directory.
  services_.launcher->launch(QCoreApplication::applicationFilePath(),
                             QDir::currentPath());
}

// --- events ---

bool TForm1::event(QEvent* event) {
  // The native window is made on showing, and again when F11 changes it.
  if (event->type() == QEvent::WinIdChange || event->type() == QEvent::Show) {
    const bool handled = QWidget::event(event);
    showApplicationTitle();
    return handled;
  }
  if (event->type() == QEvent::WindowActivate && activationFromOutside_) {
    activationFromOutside_ = false;
    runGuarded([this] { FormActivate(); });
  }
  return QWidget::event(event);
}

void TForm1::onApplicationStateChanged(Qt::ApplicationState state) {
  if (state != Qt::ApplicationActive) {
    activationFromOutside_ = true;
  } else if (activationFromOutside_ && isActiveWindow()) {
    activationFromOutside_ = false;
    runGuarded([this] { FormActivate(); });
  }
}

void TForm1::paintEvent(QPaintEvent*) { schedulePaintHandler(); }

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  if (watched == View && event->type() == QEvent::Paint) {
    schedulePaintHandler();
  }
  return QWidget::eventFilter(watched, event);
}

// FormPaint may open message boxes, so it runs just after the paint event,
// not inside it; paints that come meanwhile are folded into one run.
void TForm1::schedulePaintHandler() {
  if (paintHandlerQueued_) return;
  paintHandlerQueued_ = true;
  QTimer::singleShot(0, this, [this] {
    paintHandlerQueued_ = false;
    runGuarded([this] {
      if (View == nullptr && services_.view) makeView();
      FormPaint();
    });
  });
}

// The view is made once the window has been shown and painted, just before
// the engine starts on it: its OpenGL driver may be starting meanwhile
// (see ViewDriverStart). It lies beneath the panels.
void TForm1::makeView() {
  View = services_.view(this, kViewWindow);
  View->setGeometry(rect());
  View->setCursor(Qt::CrossCursor);
  View->installEventFilter(this);
  View->lower();
  View->show();
  new app::ViewMouse(*this, View);
}

void TForm1::resizeEvent(QResizeEvent*) {
  if (View) View->setGeometry(rect());
}

void TForm1::closeEvent(QCloseEvent* event) {
  runGuarded([this] { FormClose(); });
  event->accept();
}

// --- message boxes and the failure report ---

app::BoxAnswer TForm1::showBox(const app::MessageBoxRequest& box) {
  // Events dispatched while the box is open are handlers of their own, each
  // guarded on its own.
  const QScopedValueRollback<int> outside(guardDepth_, 0);
  return services_.boxes->show(box, this);
}

void TForm1::showPlainBox(const QString& text) {
  showBox({kApplicationTitle, text});
}

bool TForm1::askYesNo(const QString& text) {
  return showBox(
             {kApplicationTitle, text, app::MessageBoxRequest::Icon::Question,
              app::MessageBoxRequest::Buttons::YesNo}) == app::BoxAnswer::Yes;
}

void TForm1::showErrorBox(const QString& text) {
  showBox({"Error", text, app::MessageBoxRequest::Icon::Warning});
}

void TForm1::reportFailure(const std::exception& failure) {
  showBox({kApplicationTitle, QString::fromUtf8(failure.what()),
           app::MessageBoxRequest::Icon::Critical});
}

void TForm1::runGuarded(const std::function<void()>& handler) {
  // A handler run by another (a radio group set from code) lets its failure
  // reach the outer one, which reports it once.
  if (guardDepth_ > 0) {
    handler();
    return;
  }
  const QScopedValueRollback<int> depth(guardDepth_, 1);
  try {
    handler();
  } catch (const std::exception& failure) {
    reportFailure(failure);
  } catch (...) {
    reportFailure(std::runtime_error("Unknown failure"));
  }
}
