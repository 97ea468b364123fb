// SPDX-License-Identifier: GPL-2.0-or-later
// Odd places to run from: Zentra.ini and error.log that are FIFOs, devices
// or folders, a working folder whose name is not UTF-8, a file size limit,
// and no display at all. The program must neither hang nor die, and say
// clearly what it cannot do.
#include <dirent.h>    // Required for: opendir, to list /proc
#include <sys/stat.h>  // Required for: mkfifo, mkdir, lstat
#include <unistd.h>    // Required for: symlink, readlink

#include <QDir>
#include <QFile>
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "tests/e2e/patience.h"
#include "tests/e2e/screen_places.h"
#include "tests/e2e/session.h"
#include "tests/e2e/window_texts.h"

namespace e2e {
namespace {

using namespace places;
using std::chrono::seconds;

std::string bytesOf(const QString& path) {
  return QFile::encodeName(path).toStdString();
}

// An odd thing put where the program keeps a file of its own.
struct OddFile {
  const char* name;
  std::function<void(const std::string& path)> make;
  mode_t kind;  // what lstat finds there, before and after
};

const OddFile kOddFiles[] = {
    {"Fifo", [](const std::string& p) { ::mkfifo(p.c_str(), 0600); }, S_IFIFO},
    {"LinkToADevice",
     [](const std::string& p) { ::symlink("/dev/zero", p.c_str()); }, S_IFLNK},
    {"Folder", [](const std::string& p) { ::mkdir(p.c_str(), 0700); }, S_IFDIR},
};

void PrintTo(const OddFile& c, std::ostream* out) { *out << c.name; }

mode_t kindAt(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 ? info.st_mode & S_IFMT : 0;
}

class OddSettingsFile : public Session,
                        public ::testing::WithParamInterface<OddFile> {};

// The program starts on the fallback settings; Save reports its failure and
// leaves the thing as it was.
TEST_P(OddSettingsFile, StartsAndSaysTheSaveFailed) {
  const std::string at = bytesOf(folder.file("Zentra.ini"));
  GetParam().make(at);
  ASSERT_NO_FATAL_FAILURE(startAndAnswerTheCardBox());
  click(centre(kPreferencesButton));
  ASSERT_TRUE(waitForScreen(
      [](const QImage& shot) { return modelScaleShown(shot) == 75; },
      patience(seconds(10))));
  click(centre(kSaveButton));
  ASSERT_TRUE(answerBox(kBoxTitle, "Return")) << "no \"Error writing file\"";
  EXPECT_EQ(kindAt(at), GetParam().kind);
  ASSERT_NO_FATAL_FAILURE(quit());
}

INSTANTIATE_TEST_SUITE_P(Places, OddSettingsFile,
                         ::testing::ValuesIn(kOddFiles), [](const auto& info) {
                           return std::string(info.param.name);
                         });

class OddErrorLog : public Session,
                    public ::testing::WithParamInterface<OddFile> {};

// A world that fails: the error box still shows, the program ends, and
// stderr tells why the log could not be written, where it is, and what
// failed.
TEST_P(OddErrorLog, ShowsTheErrorBoxAndTellsWhyOnStderr) {
  const std::string at = bytesOf(folder.file("error.log"));
  GetParam().make(at);
  folder.remove("Heliovexsmall.wld");
  start();
  ASSERT_TRUE(answerBox(kBoxTitle, "Return")) << "no card box";
  ASSERT_TRUE(answerBox(kErrorBoxTitle, "Return")) << "no error box";
  ASSERT_TRUE(program->waitForExit(patience(seconds(20))));
  EXPECT_EQ(program->exitStatus(), 1);
  EXPECT_EQ(kindAt(at), GetParam().kind);
  const QByteArray errors = [&] {
    QFile file(folder.errorOutputFile());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }();
  EXPECT_TRUE(errors.contains(QFile::encodeName(folder.file("error.log")) +
                              " cannot be written (it is not a regular file)"))
      << errors.toStdString();
  EXPECT_TRUE(errors.contains("Heliovexsmall.wld: file: cannot be opened"))
      << errors.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Places, OddErrorLog, ::testing::ValuesIn(kOddFiles),
                         [](const auto& info) {
                           return std::string(info.param.name);
                         });

// --- a folder whose name is not UTF-8 ---

// The processes whose working folder is `folder`, compared as bytes.
std::vector<pid_t> processesWorkingInBytes(const std::string& folder) {
  std::vector<pid_t> found;
  DIR* proc = ::opendir("/proc");
  if (proc == nullptr) return found;
  while (const dirent* entry = ::readdir(proc)) {
    const pid_t pid = pid_t(std::atoi(entry->d_name));
    if (pid <= 0) continue;
    char cwd[4096];
    const std::string link = "/proc/" + std::string(entry->d_name) + "/cwd";
    const ssize_t length = ::readlink(link.c_str(), cwd, sizeof cwd);
    if (length > 0 && std::string(cwd, size_t(length)) == folder) {
      found.push_back(pid);
    }
  }
  ::closedir(proc);
  return found;
}

// Starts the program in the folder "caf\xe9" inside the run folder, by a
// script, since the name cannot pass through a decoded path.
class OddFolder : public Session {
 protected:
  void SetUp() override {
    char real[4096];
    ASSERT_NE(::realpath(bytesOf(folder.path()).c_str(), real), nullptr);
    inside = std::string(real) + "/caf\xe9";
    ASSERT_EQ(::mkdir(inside.c_str(), 0700), 0);
    for (const QString& name :
         QDir(folder.path())
             .entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
      const std::string from = bytesOf(folder.file(name));
      ASSERT_EQ(::rename(from.c_str(), (inside + "/" + bytesOf(name)).c_str()),
                0);
    }
  }
  void TearDown() override {
    Session::TearDown();
    for (pid_t pid : processesWorkingInBytes(inside)) ::kill(pid, SIGKILL);
    // Qt cannot name the folder to remove it.
    std::error_code ignored;
    std::filesystem::remove_all(inside, ignored);
  }

  void startInside(const std::string& before = "") {
    folder.write("start.sh", QByteArray::fromStdString(
                                 "#!/bin/sh\n" + before +
                                 "\ncd \"$(printf 'caf\\351')\" && exec "
                                 "./Heliovex\n"));
    QFile::setPermissions(folder.file("start.sh"), QFile::ReadOwner |
                                                       QFile::WriteOwner |
                                                       QFile::ExeOwner);
    startProgram(folder.file("start.sh"), folder.path(), display.environment());
  }

  std::string settingsInside() const {
    std::ifstream in(inside + "/Zentra.ini", std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }

  std::string inside;
};

TEST_F(OddFolder, SavesAndRestartsIntoTheChosenWorld) {
  startInside();
  ASSERT_NO_FATAL_FAILURE(answerTheCardBox());
  ASSERT_NO_FATAL_FAILURE(chooseTrueWorldsAndRestart());
  const std::string saved = settingsInside();
  EXPECT_EQ(std::count(saved.begin(), saved.end(), '\n'), 13) << saved;
  EXPECT_NE(saved.find("\r\n0\r\n20\r\n"), std::string::npos)
      << "True Worlds on: " << saved;

  // The new program runs in the same folder, on the detailed world.
  EXPECT_TRUE(
      eventually([&] { return !processesWorkingInBytes(inside).empty(); },
                 patience(seconds(20))));
  ASSERT_NO_FATAL_FAILURE(answerTheCardBox());
  click(centre(kPreferencesButton));
  EXPECT_TRUE(waitForScreen(
      [&](const QImage& shot) {
        return findText(shot, kAtmosphereOption, captionOnBlack(),
                        "On (Fast Comp.)")
            .has_value();
      },
      patience(seconds(10))));
  click(centre(kQuitButton));
  EXPECT_TRUE(
      eventually([&] { return processesWorkingInBytes(inside).empty(); },
                 patience(seconds(20))));
}

// A world that fails there: its line goes into that folder's error.log, and
// stderr names the log by the folder's own bytes.
TEST_F(OddFolder, WritesTheLogOfAFailedWorldThere) {
  ASSERT_EQ(::unlink((inside + "/Heliovexsmall.wld").c_str()), 0);
  startInside();
  ASSERT_TRUE(answerBox(kBoxTitle, "Return")) << "no card box";
  ASSERT_TRUE(answerBox(kErrorBoxTitle, "Return")) << "no error box";
  ASSERT_TRUE(program->waitForExit(patience(seconds(20))));
  EXPECT_EQ(program->exitStatus(), 1);
  std::ifstream log(inside + "/error.log");
  std::string line;
  EXPECT_TRUE(std::getline(log, line));
  EXPECT_EQ(line, "Heliovexsmall.wld: file: cannot be opened");
  QFile errors(folder.errorOutputFile());
  ASSERT_TRUE(errors.open(QIODevice::ReadOnly));
  EXPECT_TRUE(errors.readAll().contains(
      QByteArray::fromStdString("written in " + inside + "/error.log\n")));
}

// --- a file size limit ---

// With no byte allowed, the save fails with EFBIG: the program reports it
// and goes on, and quits as usual.
TEST_F(OddFolder, AFileSizeLimitMakesTheSaveFailNotTheProgram) {
  startInside("ulimit -f 0");
  ASSERT_NO_FATAL_FAILURE(answerTheCardBox());
  click(centre(kPreferencesButton));
  ASSERT_TRUE(waitForScreen(
      [](const QImage& shot) { return modelScaleShown(shot).has_value(); },
      patience(seconds(10))));
  click(centre(kSaveButton));
  ASSERT_TRUE(answerBox(kBoxTitle, "Return")) << "no \"Error writing file\"";
  EXPECT_TRUE(program->running());
  EXPECT_EQ(settingsInside(), "");
  ASSERT_NO_FATAL_FAILURE(quit());
}

// --- no display ---

TEST_F(Session, WithoutADisplayTheProgramSaysItNeedsOneInOneLine) {
  const struct {
    const char* what;
    const char* display;  // null: not set
  } cases[] = {{"none named", nullptr}, {"one that is not there", ":987"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QFile::remove(folder.errorOutputFile());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
      environment.remove(name);
    }
    if (c.display) environment.insert("DISPLAY", c.display);
    startProgram(folder.file("Heliovex"), folder.path(), environment);
    ASSERT_TRUE(program->waitForExit(patience(seconds(20))));
    EXPECT_FALSE(program->crashed());
    EXPECT_EQ(program->exitStatus(), 1);
    QFile errors(folder.errorOutputFile());
    ASSERT_TRUE(errors.open(QIODevice::ReadOnly));
    const QByteArray text = errors.readAll();
    EXPECT_TRUE(text.startsWith(
        "Heliovex: needs an X or Wayland display to show its window"))
        << text.toStdString();
    EXPECT_EQ(text.count('\n'), 1) << text.toStdString();
  }
}

}  // namespace
}  // namespace e2e
