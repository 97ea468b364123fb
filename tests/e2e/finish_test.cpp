// SPDX-License-Identifier: GPL-2.0-or-later
// The window as a careful user reads it, zoomed in: every text of the menu,
// the object selector, the info box, the preferences (with the bank angle) and
// the help panel shown whole at its place, inside its frame, clear of every
// separator and with nothing drawn over it; every slider with a light tick at
// each unit, under its handle's centre; the info box's Sun drawn pixel for
// pixel and its mesh laid over the picture as a see-through overlay.
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <algorithm>
#include <set>
#include <vector>

#include "tests/e2e/patience.h"
#include "tests/e2e/screen_places.h"
#include "tests/e2e/session.h"
#include "tests/e2e/window_texts.h"
#include "tests/support/help_texts.h"

namespace e2e {
namespace {

using namespace places;
using std::chrono::seconds;
using Backdrop = TextStyle::Backdrop;

std::string describe(QRect r) {
  return QString("%1, %2, %3 x %4")
      .arg(r.left())
      .arg(r.top())
      .arg(r.width())
      .arg(r.height())
      .toStdString();
}

QImage picture(const QString& file) {
  return QImage(QString(HELIOVEX_E2E_PICTURES_DIR) + "/" + file)
      .convertToFormat(QImage::Format_ARGB32);
}

// --- texts ---

// Where a text may go: the inside of its frame, clear of these lines.
struct Room {
  QRect inside;
  std::vector<QRect> separators;
};

struct Look {
  int pixels = 11;
  bool bold = false;
  Backdrop backdrop = Backdrop::Plain;
  int wrapWidth = 0;
};

// A text and where it starts: its top-left corner within `corners`.
struct Shown {
  QString text;
  QRect corners;
  Look look;
};

// Enabled controls write in white, disabled ones in grey.
const QColor kInks[] = {Qt::white, QColor(0xa0, 0xa0, 0xa0)};

std::optional<QRect> findShown(const QImage& shot, const Shown& shown) {
  for (const QColor& ink : kInks) {
    const TextStyle style{windowFont(shown.look.pixels, shown.look.bold), ink,
                          shown.look.backdrop, Qt::black, shown.look.wrapWidth};
    if (auto box = findText(shot, shown.corners, style, shown.text)) {
      return box;
    }
  }
  return std::nullopt;
}

// Read whole (a text cut short or with anything drawn over it does not
// match), inside its frame and crossed by no separator.
void expectWholeInItsRoom(const QImage& shot, const Shown& shown,
                          const Room& room) {
  SCOPED_TRACE(shown.text.toStdString());
  const auto box = findShown(shot, shown);
  EXPECT_TRUE(box.has_value())
      << "not shown whole at its place: cut short, or crossed or covered by "
         "something";
  if (!box) return;
  EXPECT_TRUE(room.inside.contains(*box))
      << "runs into its frame: the text covers " << describe(*box)
      << ", the frame's inside is " << describe(room.inside);
  for (const QRect& line : room.separators) {
    EXPECT_FALSE(box->intersects(line))
        << "crossed by the separator at " << describe(line);
  }
}

// Inside a frame of `width` pixels.
QRect insideFrame(QRect r, int width) {
  return r.adjusted(width, width, -width, -width);
}

// An option group of the preferences: its title on its top line, its items
// within the frame beneath (the frame's top line runs 6 pixels down).
void expectOptionGroup(const QImage& shot, QRect group, const QString& title,
                       const QStringList& items,
                       const std::vector<QRect>& separators) {
  expectWholeInItsRoom(shot,
                       {title, around(group.topLeft() + QPoint(4, 0)), {}},
                       {group.adjusted(1, 0, -1, 0), separators});
  const QRect inside = group.adjusted(1, 7, -1, -1);
  for (const QString& item : items) {
    expectWholeInItsRoom(shot, {item, inside, {}}, {inside, separators});
  }
}

// --- ticks ---

struct Bar {
  const char* name;
  QRect place;
  int minimum, maximum, position;
};

bool lit(QRgb pixel) {
  return std::max({qRed(pixel), qGreen(pixel), qBlue(pixel)}) >= 100;
}

std::vector<int> litColumns(const QImage& shot, QRect bar, int y) {
  std::vector<int> columns;
  for (int x = bar.left(); x <= bar.right(); ++x) {
    if (lit(shot.pixel(x, y))) columns.push_back(x);
  }
  return columns;
}

// The column of `value` on a scale from `first` to `last`, rounded as the
// slider places its handle.
int columnOf(const Bar& bar, int value, int first, int last) {
  const long long range = bar.maximum - bar.minimum;
  const long long step = value - bar.minimum;
  return first + int((2 * step * (last - first) + range) / (2 * range));
}

// A tick at every unit, light on black, below the handle's whole travel:
// where units lie a pixel or more apart each is a mark of its own, where
// they crowd closer the marks merge into a band; the handle stands over
// the tick of its position.
void expectTicksAtEveryUnit(const QImage& shot, const Bar& bar) {
  SCOPED_TRACE(bar.name);
  // The ticks' row: the lower half of the bar's row with the most light.
  int row = -1;
  size_t most = 0;
  for (int y = bar.place.top() + bar.place.height() / 2;
       y <= bar.place.bottom(); ++y) {
    const size_t count = litColumns(shot, bar.place, y).size();
    if (count > most) std::tie(row, most) = std::pair{y, count};
  }
  // Fewer would be the handle's lower edge alone.
  ASSERT_GE(most, size_t(bar.place.width() / 2)) << "no tick marks";
  const std::vector<int> ticks = litColumns(shot, bar.place, row);
  const int first = ticks.front(), last = ticks.back();
  EXPECT_LE(first - bar.place.left(), 10) << "ticks start late";
  EXPECT_LE(bar.place.right() - last, 10) << "ticks end early";
  // Marks, not dots.
  EXPECT_TRUE(lit(shot.pixel(first, row - 1)) ||
              lit(shot.pixel(first, row + 1)));

  std::set<int> units;
  for (int value = bar.minimum; value <= bar.maximum; ++value) {
    units.insert(columnOf(bar, value, first, last));
  }
  const std::set<int> shown(ticks.begin(), ticks.end());
  std::vector<int> missing, strays;
  std::set_difference(units.begin(), units.end(), shown.begin(), shown.end(),
                      std::back_inserter(missing));
  std::set_difference(shown.begin(), shown.end(), units.begin(), units.end(),
                      std::back_inserter(strays));
  EXPECT_TRUE(missing.empty()) << missing.size() << " units without a tick, "
                               << "the first at x " << missing.front();
  EXPECT_TRUE(strays.empty()) << strays.size() << " marks between units, "
                              << "the first at x " << strays.front();

  // Above the groove only the handle is drawn.
  const std::vector<int> handle =
      litColumns(shot, bar.place, bar.place.top() + 1);
  ASSERT_FALSE(handle.empty()) << "no handle";
  const int centre = (handle.front() + handle.back()) / 2;
  EXPECT_LE(std::abs(centre - columnOf(bar, bar.position, first, last)), 1)
      << "the handle at x " << centre << " is not over its tick";
}

// --- the info box's pictures ---

// `top` laid over `bottom` at `offset` (from bottom's corner), cut to
// `bottom`'s size.
QImage over(const QImage& bottom, const QImage& top, QPoint offset) {
  QImage shown = bottom.convertToFormat(QImage::Format_RGB32);
  QPainter painter(&shown);
  painter.drawImage(offset, top);
  return shown;
}

std::vector<QImage> sunFrames() {
  std::vector<QImage> frames;
  QImageReader reader(QString(HELIOVEX_E2E_PICTURES_DIR) + "/sun.gif");
  for (QImage frame = reader.read(); !frame.isNull(); frame = reader.read()) {
    frames.push_back(frame.convertToFormat(QImage::Format_ARGB32));
  }
  return frames;
}

// Layout places on the info box.
constexpr QPoint kStars{4, 15};  // bigstars
constexpr QPoint kSunAt{59, 20};
constexpr QPoint kMeshAt{6, 33};

// The Sun's part that nothing of the box covers (right of the mesh and the
// description) matches one of its frames, pixel for pixel, over the stars.
double sunDifference(const QImage& shot) {
  const QRect clear(122, kSunAt.y(), kSunAt.x() + 117 - 122, 105);
  const QImage stars = picture("bigstars.png");
  double best = 255;
  for (const QImage& frame : sunFrames()) {
    const QImage expected = over(stars, frame, kSunAt - kStars);
    best = std::min(best, meanDifference(shot, clear.translated(kInfoBox),
                                         expected, clear.topLeft() - kStars));
  }
  return best;
}

// Where the mesh lies over the stars alone (left of the Sun, below the
// description), the screen shows the stars seen through it.
double meshDifference(const QImage& shot, int belowText) {
  const QRect alone(kMeshAt.x(), belowText, kSunAt.x() - kMeshAt.x(),
                    kMeshAt.y() + 146 - belowText);
  const QImage expected =
      over(picture("bigstars.png"), picture("lines.png"), kMeshAt - kStars);
  return meanDifference(shot, alone.translated(kInfoBox), expected,
                        alone.topLeft() - kStars);
}

class FinishTest : public Session {
 protected:
  void clickAndWaitFor(QRect button, const QString& caption) {
    click(centre(button));
    ASSERT_TRUE(waitForScreen(
        [&](const QImage& shot) { return buttonReads(shot, button, caption); },
        patience(seconds(10))))
        << caption.toStdString();
  }
};

TEST_F(FinishTest, EveryTextShowsWholeInItsRoomAndEverySliderTicksEveryUnit) {
  ASSERT_NO_FATAL_FAILURE(startAndAnswerTheCardBox());

  // The menu and the info box, once the Sun's mesh has been revealed.
  const QRect infoBox = QRect(486, 1, 209, 190).translated(kMenuArea);
  const QRect rolltext = QRect(8, 33, 113, 153).translated(kInfoBox);
  QImage shot;
  const auto sunShownWhole = [&](const QImage& candidate) {
    shot = candidate;
    const auto read =
        findShown(shot, {description(0),
                         around(kDescription, 3),
                         {11, true, Backdrop::Picture, kDescriptionWidth}});
    return read && meshDifference(shot, read->bottom() + 3 - kInfoBox.y()) < 3;
  };
  EXPECT_TRUE(waitForScreen(sunShownWhole, patience(seconds(20))))
      << "the mesh under the Sun's description is not the overlay it is made";
  const Room menu{insideFrame(QRect(kMenu, QSize(201, 185)), 2), {}};
  for (const auto& [label, at, bold] :
       {std::tuple{"Heliovex 3.7", QPoint(39, 9), true},
        {"(c) 2026 Heliovex team", {38, 25}, false},
        {"Homepage: heliovex.org", {28, 40}, false},
        {"E-mail: info@heliovex.org", {12, 56}, false}}) {
    expectWholeInItsRoom(
        shot, {label, around(kMenu + at), {11, bold, Backdrop::Picture}}, menu);
  }
  // The object selector's items fill three columns of seven rows; each
  // starts near its cell's left edge, after its indicator.
  expectWholeInItsRoom(shot,
                       {"Select object and explore the Solar System",
                        around(kSelectorCaption, 8),
                        {}},
                       {kSelector.adjusted(2, 0, -2, 0), {}});
  const QRect items = kSelector.adjusted(3, 8, -2, -1);
  const QStringList objects = {
      "ALL",    "SUN (facts)", "MERCURY", "VENUS",   "TELLUS",    "Moon",
      "MARS",   "JUPITER",     "Io",      "Europa",  "Ganymedes", "Callisto",
      "SATURN", "Rhea",        "Titan",   "Japetus", "URANUS",    "NEPTUNE",
      "Triton", "PLUTO",       "Charon"};
  for (int i = 0; i < objects.size(); ++i) {
    const QSize cell(items.width() / 3, items.height() / 7);
    const QPoint corner =
        items.topLeft() + QPoint(i / 7 * cell.width(), i % 7 * cell.height());
    expectWholeInItsRoom(
        shot, {objects[i], QRect(corner, QSize(30, cell.height())), {}},
        {insideFrame(kSelector, 2).adjusted(0, 6, 0, 0), {}});
  }
  const Room inBox{insideFrame(infoBox, 2).adjusted(0, 6, 0, 0), {}};
  expectWholeInItsRoom(shot,
                       {"Selected object", around(kInfoBoxCaption, 8), {}},
                       {infoBox.adjusted(2, 0, -2, 0), {}});
  expectWholeInItsRoom(
      shot, {"Sun", around(kName), {13, true, Backdrop::Picture}}, inBox);
  expectWholeInItsRoom(shot,
                       {description(0),
                        around(kDescription, 3),
                        {11, true, Backdrop::Picture, kDescriptionWidth}},
                       {inBox.inside.intersected(rolltext), {}});
  EXPECT_LT(sunDifference(shot), 3.0)
      << "the Sun is not drawn pixel for pixel as its picture is made";

  // The preferences.
  ASSERT_NO_FATAL_FAILURE(
      clickAndWaitFor(kPreferencesButton, "Preferences ON / off"));
  const QImage preferences = screen();
  const auto on = [](QRect r) { return r.translated(kPreferences); };
  const std::vector<QRect> separators = {
      on({169, 48, 328, 1}), on({169, 48, 1, 42}), on({0, 89, 170, 1})};
  const Room panel{insideFrame(on({0, 0, 496, 185}), 2), separators};
  const QStringList fastSlow = {"On (Fast Comp.)", "Off (Slow Comp.)"};
  expectOptionGroup(preferences, on({4, 3, 60, 46}), "3D-Card", {"On", "Off"},
                    separators);
  expectOptionGroup(preferences, on({62, 3, 91, 46}), " GFX Resolution",
                    {"800x600", "1024x768"}, separators);
  // RGSun lies beneath: nothing of it may show through this title.
  expectOptionGroup(preferences, on({157, 3, 104, 46}), "Light and Shadow",
                    fastSlow, separators);
  expectOptionGroup(preferences, on({267, 3, 110, 46}), "Atmosphere", fastSlow,
                    separators);
  expectOptionGroup(preferences, on({377, 3, 109, 46}), "All Objects Visible",
                    fastSlow, separators);
  expectOptionGroup(
      preferences, on({4, 47, 160, 46}), "True Worlds (Restarts Program)",
      {"On (Very Fast Computer)", "Off (Slow Computer)"}, separators);
  for (const auto& [caption, at] :
       {std::pair{"MIN---Orbit Speed / Distance (100)---MAX", QPoint(226, 56)},
        {"MIN---Model Scale (75)---MAX", {260, 88}},
        {"MIN---Height of View (0)---MAX", {255, 119}},
        {"MIN---Rotation Speed (20)---MAX", {12, 119}},
        {"MIN---Zoom Scale (90)---MAX", {20, 150}}}) {
    expectWholeInItsRoom(preferences, {caption, around(kPreferences + at), {}},
                         panel);
  }
  EXPECT_TRUE(buttonReads(preferences, kResetButton, "Reset All Preferences"));
  EXPECT_TRUE(buttonReads(preferences, kSaveButton, "Save Changes"));
  for (const Bar& bar :
       {Bar{"TrackSpeed", on({176, 70, 313, 20}), 0, 10000, 1000},
        Bar{"ModelScale", on({176, 101, 313, 20}), 2, 1000, 75},
        Bar{"Angledist", on({176, 132, 313, 20}), -10000, 10000, 0},
        Bar{"RotateSpeed", on({11, 132, 158, 20}), 0, 100, 20},
        Bar{"ZoomScale", on({10, 163, 159, 20}), 2, 150, 90}}) {
    expectTicksAtEveryUnit(preferences, bar);
  }

  // The bank angle, over the preferences while Freeze All is on.
  ASSERT_NO_FATAL_FAILURE(
      clickAndWaitFor(kFreezeButton, "Freeze All ON / off"));
  const QImage frozen = screen();
  const Room bank{QRect(kBankAngle, QSize(313, 61)), {}};
  expectWholeInItsRoom(
      frozen,
      {"Freeze All is On", around(kBankAngle + QPoint(103, 2)), {13, true}},
      bank);
  expectWholeInItsRoom(
      frozen,
      {"MIN---Bank Angle (0)---MAX", around(kBankAngle + QPoint(88, 24)), {}},
      bank);
  expectTicksAtEveryUnit(
      frozen,
      {"Bankbar", QRect(53, 41, 209, 20).translated(kBankAngle), -180, 180, 0});

  // The help panel.
  ASSERT_NO_FATAL_FAILURE(
      clickAndWaitFor(kHelpButton, "Help / Hint / Credits ON / off"));
  const QImage help = screen();
  const auto onHelp = [](QRect r) { return r.translated(kHelp); };
  const Room helpRoom{insideFrame(onHelp({0, 0, 695, 330}), 2),
                      {onHelp({320, 1, 1, 84}), onHelp({553, 1, 1, 84}),
                       onHelp({320, 85, 234, 1}), onHelp({528, 86, 1, 243})}};
  for (const test::HelpText& t : test::kHelpTexts) {
    expectWholeInItsRoom(help,
                         {t.text,
                          around(kHelp + t.at),
                          {t.pixels, t.pixels == 13, Backdrop::Picture}},
                         helpRoom);
  }
  ASSERT_NO_FATAL_FAILURE(quit());
}

}  // namespace
}  // namespace e2e
