// SPDX-License-Identifier: GPL-2.0-or-later
// TForm1, the program's one window: a frameless, maximised window whose
// client area is the 3D view, with a fixed block of black panels over its
// top-left corner. It owns every control, every handler and the program's
// state; the handlers are defined in the file of the subsystem they belong
// to (app/, model/, view/, panels/).
//
// Everything here is public: the subsystems' handlers are members, and the
// window's tests drive the real controls and read the state.
#pragma once

#include <QFont>
#include <QStringList>
#include <QWidget>
#include <array>
#include <cstdint>
#include <exception>
#include <functional>

#include "app/services.h"
#include "model/model_state.h"
#include "panels/panel_state.h"
#include "ui/panel.h"
#include "ui/settings_lines.h"
#include "view/view_state.h"

class QGroupBox;
class QImage;
class QPointF;
class QLabel;
class QMovie;
class QPushButton;
class QTimer;

namespace app {
class LabelNotice;
}  // namespace app

namespace ui {
class RadioGroup;
class TrackBar;
}  // namespace ui

// The handle the 3D view is registered under; STATE_engine_render gets it.
constexpr engine::WindowHandle kViewWindow = 1;
// The application title: the caption of plain message boxes.
inline constexpr char kApplicationTitle[] = "Heliovex 3.7";
// The year and the authors, after "Heliovex" in the window's caption and
// alone on the menu.
inline constexpr char kAuthorNotice[] = "(c) 2026 Heliovex team";
// Where the card error sends the user.
inline constexpr char kSupportAddress[] = "support@heliovex.org";

class TForm1 : public QWidget {
 public:
  explicit TForm1(app::Services services = {});
  ~TForm1() override;

  // --- state ---
  ModelState model;
  ViewState view;
  PanelState panels;
  int32_t CameraHandle = 0;
  QString CameraName;
  int32_t FirstPaintPending = 0;
  std::array<double, 3> TrackOffset{};
  bool EngineReady = false;
  double RestartRequest = 0;

  // --- application shell (app/) ---
  void FormCreate();
  void FormPaint();
  void FormActivate();
  void FormClose();

  // --- model (model/) ---
  void ResetModel();
  void StepOrbits();
  void TrackSpeedChange();
  void ModelScaleChange();
  void ZoomScaleChange();
  void RotateSpeedChange();

  // --- frame loop, selection and camera (view/) ---
  void Timer2Timer();
  void RGobjClick();
  void PresentSelection();
  // Gives `camera` a new track towards `target`, which it rewrites with the
  // approach point.
  void UpdateCameraTrack(int32_t camera, std::array<double, 3>& target);

  // --- panels, settings and information (panels/) ---
  void LoadSettings();
  // Gives the settings file's lines to the controls (the model reset's
  // share of the settings), then the running world's own options.
  void ApplySavedSettings();
  // The current value of the control that settings line `line` copies: a
  // radio group's selection or a track bar's position.
  int32_t settingOf(int line) const;
  // Gives `value` to the control of settings line `line`, as code sets a
  // control: both clamp it into range, a radio group runs its click handler
  // when its selection changes, a track bar runs no handler.
  void applySetting(int line, int32_t value);
  void ButtonSaveClick();
  void Button8Click();
  void RGWorldClick();
  void Button4Click();
  void FreezebuttonClick();
  void Button5Click();
  void Button2Click();
  void Button1Click();
  void RG3DClick();
  void RGGFXClick();
  void RGSunClick();
  void RGLightClick();
  void RGAtmosClick();
  void RGObjectsVisibleClick();
  void TimerfactTimer();
  // Cuts the line picture to its top rows and starts TimerLines, which
  // uncovers the rest.
  void StartLineReveal();
  void TimerLinesTimer();

  // --- the desktop around the window (app/desktop.cpp, app/view_mouse.cpp,
  // app/view_picture.cpp) ---
  // Frameless and maximised over the primary screen, as the program starts.
  void showFullScreenWindow();
  // A framed, movable window of 1024 x 768 in the middle of that screen.
  void showFramedWindow();
  bool isFullScreenWindow() const;
  // F11: the one or the other.
  void toggleFullScreen();
  // Ctrl+S and Print: the 3D view as a PNG in the user's Pictures folder.
  void saveViewPicture();
  // The mouse over the 3D view moves the sliders as a hand on them does:
  // the wheel the Zoom Scale, a vertical drag the Height of View (from its
  // position when the drag began), and a click on a body selects it.
  void zoomByWheel(int notches);
  void dragHeightOfView(int startPosition, int pixelsUp);
  void selectBodyAt(const QPointF& fraction);

  // --- message boxes, in the program's three forms ---
  // OK, with the application title as caption.
  void showPlainBox(const QString& text);
  // Yes and No; true on Yes.
  bool askYesNo(const QString& text);
  // Owned by this window: caption "Error", the warning icon, OK.
  void showErrorBox(const QString& text);
  // The one report of a failure that nothing else caught.
  void reportFailure(const std::exception& failure);
  // Runs `handler`, reporting anything it throws: no exception may reach
  // the event loop. Every event and timer runs its handler through this.
  void runGuarded(const std::function<void()>& handler);

  // The services the window was made with.
  const RandomSource& random() const { return random_; }

  // --- controls, bottom of the stacking order first ---
  // The 3D view, beneath everything, made on the first paint; may be absent.
  QWidget* View = nullptr;

  ui::Panel* Panel7 = nullptr;
  QLabel* Image6 = nullptr;
  QLabel* Labelfact = nullptr;

  ui::Panel* Panel2 = nullptr;
  QLabel* Label18 = nullptr;
  QPushButton* Button4 = nullptr;

  ui::Panel* Panelhelp = nullptr;
  ui::Panel* Panel3 = nullptr;
  ui::Panel* Panel4 = nullptr;
  ui::Panel* Panel5 = nullptr;
  ui::Panel* Panel6 = nullptr;

  ui::Panel* Panelmenu = nullptr;
  ui::Panel* Panel1 = nullptr;
  QLabel* Image5 = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* Label25 = nullptr;
  QPushButton* Button1 = nullptr;
  QPushButton* Button2 = nullptr;
  QPushButton* Button5 = nullptr;
  QPushButton* Freezebutton = nullptr;

  ui::RadioGroup* RGobj = nullptr;

  QGroupBox* GBobj = nullptr;
  QLabel* bigstars = nullptr;
  QLabel* sun = nullptr;
  QMovie* sunMovie = nullptr;
  QLabel* mercury = nullptr;
  QLabel* Venus = nullptr;
  QLabel* tellus = nullptr;
  QLabel* Moon = nullptr;
  QLabel* Mars = nullptr;
  QLabel* Jupiter = nullptr;
  QLabel* Saturn = nullptr;
  QLabel* Uranus = nullptr;
  QLabel* Neptune = nullptr;
  QLabel* Pluto = nullptr;
  QLabel* io = nullptr;
  QLabel* europa = nullptr;
  QLabel* ganymedes = nullptr;
  QLabel* callisto = nullptr;
  QLabel* rhea = nullptr;
  QLabel* titan = nullptr;
  QLabel* japetus = nullptr;
  QLabel* triton = nullptr;
  QLabel* charon = nullptr;
  QLabel* lines = nullptr;
  QLabel* rolltext = nullptr;
  QLabel* Name = nullptr;

  ui::Panel* Panelpref = nullptr;
  QLabel* Labeldist = nullptr;
  QLabel* LabelSpeed = nullptr;
  QLabel* ModelLabel = nullptr;
  QLabel* ZoomLabel = nullptr;
  QLabel* RotateLabel = nullptr;
  ui::RadioGroup* RG3D = nullptr;
  ui::RadioGroup* RGGFX = nullptr;
  ui::RadioGroup* RGSun = nullptr;
  ui::RadioGroup* RGAtmos = nullptr;
  ui::TrackBar* Angledist = nullptr;
  ui::TrackBar* TrackSpeed = nullptr;
  ui::TrackBar* ModelScale = nullptr;
  ui::TrackBar* ZoomScale = nullptr;
  ui::RadioGroup* RGObjectsVisible = nullptr;
  QPushButton* ButtonSave = nullptr;
  QPushButton* Button8 = nullptr;
  ui::RadioGroup* RGWorld = nullptr;
  ui::TrackBar* RotateSpeed = nullptr;
  ui::RadioGroup* RGLight = nullptr;
  ui::Panel* Panel8 = nullptr;
  ui::Panel* Panel9 = nullptr;
  ui::Panel* Panel13 = nullptr;
  ui::Panel* Panelfreeze = nullptr;
  QLabel* Label33 = nullptr;
  QLabel* LabelBank = nullptr;
  ui::TrackBar* Bankbar = nullptr;

  // Hidden data: the settings lines and the general facts.
  ui::SettingsLines IniMemo;
  QStringList Listfact;

  QTimer* Timer2 = nullptr;
  QTimer* Timerfact = nullptr;
  QTimer* TimerLines = nullptr;

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Layout (app/layout.cpp), in stacking order; the help panel with its
  // contents in panels/help_panel_form.cpp.
  void buildLayout();
  void buildFactsBox();
  void buildTitleBar();
  void buildHelpPanel();
  // Shows or hides the help panel; its pictures are held only while it shows.
  void showHelpPanel(bool shown);
  void buildMenuArea();
  void buildMenu();
  void buildObjectSelector();
  void buildInfoBox();
  void buildPreferences();
  void buildBankAngle();
  void buildTimers();
  void connectHandlers();
  void buildDesktop();
  void buildTabOrder();
  void showApplicationTitle();
  QImage pictureOfView();
  app::BoxAnswer showBox(const app::MessageBoxRequest& box);
  // Settings (panels/settings_file_form.cpp): the save with its box; false
  // when the file could not be written.
  bool saveSettings();
  // Start-up (app/lifecycle.cpp).
  bool startEngine();
  void prepareFirstFrame();
  void schedulePaintHandler();
  void makeView();
  void onApplicationStateChanged(Qt::ApplicationState state);

  app::Services services_;
  app::LabelNotice* pictureNotice_ = nullptr;
  RandomSource random_;
  bool paintHandlerQueued_ = false;
  bool inPaintHandler_ = false;  // FormPaint is running (maybe in a box)
  bool framePrepared_ = false;   // the engine has drawn a first frame ahead
  bool terminating_ = false;     // a failed world load ends the program
  int guardDepth_ = 0;           // handlers running inside runGuarded
  // The next activation of the window comes from outside the program (its
  // first showing, or a return from another program).
  bool activationFromOutside_ = true;
};

// The info box's picture of each body, in body order (the controls that
// kBodyPictures names).
inline constexpr std::array<QLabel * TForm1::*, kBodyCount> kBodyPictureLabels =
    {&TForm1::sun,    &TForm1::mercury,   &TForm1::Venus,    &TForm1::tellus,
     &TForm1::Mars,   &TForm1::Moon,      &TForm1::Jupiter,  &TForm1::Saturn,
     &TForm1::Uranus, &TForm1::Neptune,   &TForm1::Pluto,    &TForm1::io,
     &TForm1::europa, &TForm1::ganymedes, &TForm1::callisto, &TForm1::rhea,
     &TForm1::titan,  &TForm1::japetus,   &TForm1::triton,   &TForm1::charon};

// A panel of the layout: a child of `parent` named `name` at `place`.
ui::Panel* makePanel(QWidget* parent, const char* name, QRect place,
                     ui::Panel::Frame frame);

// The window's sans-serif face at a size in pixels.
QFont sansFont(int pixels, bool bold = false);

// Sets a label's text and, as for every label without a fixed size, fits
// the label to it.
void setAutoSizedText(QLabel* label, const QString& text);

// The fifteen general facts that the facts box shows in turn.
QStringList generalFacts();
