// SPDX-License-Identifier: GPL-2.0-or-later
// Runs the real program once, as a user starts it, and measures it from
// outside: the time from its start to the first frame of its 3D view on the
// screen, the processor time it takes over a stretch after start-up, and
// its peak resident memory. It answers "No 3D-card hardware found" (the
// software renderer is not a 3D card) as soon as the box shows.
//
//   heliovex_program_meter <runtime folder> small|detailed <seconds>
//                          [<selection> <settle seconds>]
//
// DISPLAY names an X screen of 1280 x 1024 with nothing else on it. Prints
// first_frame_s=<s>, and with <seconds> above 0 also cpu_pct=<percent of
// one core over those seconds, from <settle seconds> (5 unless given) after
// the first frame> and peak_rss_mb=<VmHWM at the end>. Without a selection
// the small world starts as on a first start (no settings file) and the
// detailed one with the Sun selected; a selection is the object selector's
// item (0 ALL, 4 TELLUS, 12 SATURN, ...), every other preference at its
// default.
#include <unistd.h>  // sysconf: clock ticks per second

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <optional>

namespace {

// The screen beneath the window's panels: only the 3D view draws there.
constexpr QRect kBelowPanels{0, 560, 1280, 464};
constexpr int kDark = 40;
constexpr int kScreenWide = 1000;

constexpr int kSunItem = 1;
constexpr int kNoItem = -1;

// The run folder: links to the runtime folder's program, worlds and
// bitmaps, and settings that choose the world and the selection and keep
// every other preference at its default. No selection with the small world:
// no settings file, as on a first start.
bool prepare(const QString& runtime, bool detailed, int item,
             const QString& folder) {
  for (const char* name :
       {"Heliovex", "Heliovex.wld", "Heliovexsmall.wld", "Bitmaps"}) {
    if (!QFile::link(runtime + "/" + name, folder + "/" + name)) return false;
  }
  if (!detailed && item == kNoItem) return true;
  const QString lines =
      QString(
          "%1\r\n1\r\n0\r\n0\r\n1\r\n1\r\n0\r\n1000\r\n75\r\n90\r\n"
          "%2\r\n20\r\n0\r\n")
          .arg(item == kNoItem ? kSunItem : item)
          .arg(detailed ? 0 : 1);
  QFile settings(folder + "/Zentra.ini");
  return settings.open(QIODevice::WriteOnly) &&
         settings.write(lines.toLatin1()) > 0;
}

QByteArray runTool(const QStringList& arguments) {
  QProcess tool;
  tool.start("xdotool", arguments);
  tool.waitForFinished(5000);
  return tool.readAllStandardOutput().trimmed();
}

// The "No 3D-card hardware found" box: a window with the program's title
// that is not screen-wide (the main window carries the same title).
QByteArray cardBox() {
  const QByteArray found =
      runTool({"search", "--onlyvisible", "--name", "^Heliovex 3\\.7$"});
  for (const QByteArray& window : found.split('\n')) {
    if (window.isEmpty()) continue;
    const QByteArray geometry =
        runTool({"getwindowgeometry", "--shell", window});
    for (const QByteArray& line : geometry.split('\n')) {
      if (line.startsWith("WIDTH=") && line.mid(6).toInt() < kScreenWide) {
        return window;
      }
    }
  }
  return {};
}

bool viewDrawn(QScreen* screen) {
  const QImage shot =
      screen
          ->grabWindow(0, kBelowPanels.x(), kBelowPanels.y(),
                       kBelowPanels.width(), kBelowPanels.height())
          .toImage()
          .convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < shot.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(shot.constScanLine(y));
    for (int x = 0; x < shot.width(); ++x) {
      if (std::max({qRed(row[x]), qGreen(row[x]), qBlue(row[x])}) > kDark) {
        return true;
      }
    }
  }
  return false;
}

// Seconds from the start to the first drawn frame, answering the box on
// the way; nothing if the program ends or a minute passes.
std::optional<double> firstFrame(QProcess& program, QScreen* screen,
                                 const QElapsedTimer& clock) {
  bool answered = false;
  while (clock.elapsed() < 60000 && program.state() == QProcess::Running) {
    if (!answered) {
      const QByteArray box = cardBox();
      if (!box.isEmpty()) {
        runTool({"windowfocus", box, "key", "Return"});
        answered = true;
      }
    }
    if (viewDrawn(screen)) return clock.elapsed() / 1000.0;
    program.waitForFinished(5);
  }
  return std::nullopt;
}

// utime + stime of the whole process, every thread, in clock ticks.
long long processorTicks(qint64 pid) {
  QFile stat(QString("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return -1;
  const QByteArray text = stat.readAll();
  // The fields after the name, which is in parentheses and may hold blanks.
  const QList<QByteArray> fields =
      text.mid(text.lastIndexOf(')') + 2).split(' ');
  return fields.value(11).toLongLong() + fields.value(12).toLongLong();
}

double peakResidentMegabytes(qint64 pid) {
  QFile status(QString("/proc/%1/status").arg(pid));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith("VmHWM:")) {
      return line.mid(6).trimmed().split(' ').front().toDouble() / 1024.0;
    }
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc != 4 && argc != 6) {
    std::fprintf(stderr,
                 "usage: heliovex_program_meter <runtime folder> "
                 "small|detailed <seconds> [<selection> <settle seconds>]\n");
    return 2;
  }
  const QString runtime = QDir(argv[1]).absolutePath();
  const bool detailed = QByteArray(argv[2]) == "detailed";
  const int seconds = QByteArray(argv[3]).toInt();
  const int item = argc == 6 ? QByteArray(argv[4]).toInt() : kNoItem;
  const int settle = argc == 6 ? QByteArray(argv[5]).toInt() : 5;
  QTemporaryDir folder;
  if (!folder.isValid() || !prepare(runtime, detailed, item, folder.path())) {
    std::fprintf(stderr, "heliovex_program_meter: no run folder\n");
    return 1;
  }

  QProcess program;
  program.setWorkingDirectory(folder.path());
  program.setStandardOutputFile(QProcess::nullDevice());
  program.setStandardErrorFile(QProcess::nullDevice());
  QElapsedTimer clock;
  clock.start();
  program.start(folder.filePath("Heliovex"), {});
  const std::optional<double> frame =
      program.waitForStarted(10000)
          ? firstFrame(program, QGuiApplication::primaryScreen(), clock)
          : std::nullopt;
  if (!frame) {
    std::fprintf(stderr, "heliovex_program_meter: no frame was drawn\n");
    return 1;
  }
  std::printf("first_frame_s=%.3f\n", *frame);

  if (seconds > 0) {
    QThread::sleep(settle);  // start-up: the camera's first flight
    const qint64 pid = program.processId();
    const long long before = processorTicks(pid);
    QElapsedTimer stretch;
    stretch.start();
    QThread::sleep(seconds);
    const long long after = processorTicks(pid);
    const double used = double(after - before) / double(sysconf(_SC_CLK_TCK));
    std::printf("cpu_pct=%.1f\n", 100.0 * used / (stretch.elapsed() / 1000.0));
    std::printf("peak_rss_mb=%.1f\n", peakResidentMegabytes(pid));
  }
  std::fflush(stdout);
  program.terminate();
  if (!program.waitForFinished(10000)) program.kill();
  return 0;
}
