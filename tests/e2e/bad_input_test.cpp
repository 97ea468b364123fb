// SPDX-License-Identifier: GPL-2.0-or-later
// Bad input as a user's disk can hold it: settings files and worlds broken
// in every way that matters. The program must neither crash nor hang; the
// settings fall back as the program's rules say and the file stays as it
// was; a world that cannot be loaded gives the error box, a line in
// error.log, and the end of the program, without a restart.
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <functional>

#include "tests/e2e/patience.h"
#include "tests/e2e/screen_places.h"
#include "tests/e2e/session.h"
#include "tests/e2e/window_texts.h"

namespace e2e {
namespace {

using namespace places;
using std::chrono::seconds;

// --- settings ---

// A saved file: Jupiter chosen, Model Scale at 85, the rest as they start.
const QStringList kSaved = {"7",    "1",  "0",  "0", "1",  "1", "0",
                            "1000", "85", "90", "1", "20", "0"};

QByteArray lines(QStringList texts) {
  return (texts.join("\r\n") + "\r\n").toLatin1();
}

QByteArray savedWithLine(int line, const QString& text) {
  QStringList texts = kSaved;
  texts[line] = text;
  return lines(texts);
}

QByteArray savedWithLineInserted(int line, const QString& text) {
  QStringList texts = kSaved;
  texts.insert(line, text);
  return lines(texts);
}

QByteArray binary() {
  QByteArray bytes(4096, '\0');
  QRandomGenerator random(9);
  for (char& byte : bytes) byte = char(random.bounded(256));
  bytes[0] = '\xff';  // never a digit: the first line is no integer
  return bytes;
}

QByteArray savedThenLines(int count, const QByteArray& line) {
  return lines(kSaved) + (line + "\r\n").repeated(count);
}

struct SettingsCase {
  const char* name;
  std::function<QByteArray()> bytes;
  const char* selected;  // the body the info box names
  int modelScale;        // what the Model Scale caption shows
};

// Line 0 chooses the selector's item, line 8 the model scale; a failed line
// stops the applying there, so the lines before it hold.
const SettingsCase kSettingsCases[] = {
    {"Empty", [] { return QByteArray(); }, "Sun", 75},
    {"Binary", binary, "Sun", 75},
    // 100 MB: the lines within the read limit are the saved ones.
    {"Enormous", [] { return savedThenLines(100'000'000 / 3, "0"); }, "Jupiter",
     85},
    {"TenThousandLines", [] { return savedThenLines(10'000 - 13, "5"); },
     "Jupiter", 85},
    {"BlankBeforeANumber", [] { return savedWithLine(8, " 85"); }, "Jupiter",
     75},
    {"BlankAfterANumber", [] { return savedWithLine(8, "85 "); }, "Jupiter",
     75},
    {"EmptyLineAmongThem", [] { return savedWithLineInserted(3, ""); },
     "Jupiter", 75},
    {"PlusSign", [] { return savedWithLine(8, "+85"); }, "Jupiter", 85},
    {"MinusSignClampsToTheSmallest", [] { return savedWithLine(8, "-85"); },
     "Jupiter", 2},
    {"DoubleSign", [] { return savedWithLine(8, "--85"); }, "Jupiter", 75},
    {"BeyondThirtyTwoBits", [] { return savedWithLine(8, "4294967381"); },
     "Jupiter", 75},
    {"FarBeyondThirtyTwoBits",
     [] { return savedWithLine(8, "99999999999999999999"); }, "Jupiter", 75},
    {"ItemBeyondThirtyTwoBits", [] { return savedWithLine(0, "4294967303"); },
     "Sun", 75},
};

// Test names carry the case's name, not its bytes.
void PrintTo(const SettingsCase& c, std::ostream* out) { *out << c.name; }

class ProgramOnBadSettings
    : public Session,
      public ::testing::WithParamInterface<SettingsCase> {};

QByteArray digest(const QByteArray& bytes) {
  return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

TEST_P(ProgramOnBadSettings, FallBackAsTheRulesSayAndLeaveTheFileAsItWas) {
  const SettingsCase& c = GetParam();
  const QByteArray written = c.bytes();
  folder.write("Zentra.ini", written);

  ASSERT_NO_FATAL_FAILURE(startAndAnswerTheCardBox());
  std::optional<QString> selected;
  EXPECT_TRUE(waitForScreen(
      [&](const QImage& shot) {
        selected = nameShown(shot);
        return selected && *selected != "...";  // the box names no body yet
      },
      patience(seconds(10))));
  EXPECT_EQ(selected, c.selected);

  click(centre(kPreferencesButton));
  EXPECT_TRUE(waitForScreen(
      [&](const QImage& shot) { return modelScaleShown(shot) == c.modelScale; },
      patience(seconds(10))));

  ASSERT_NO_FATAL_FAILURE(quit());
  EXPECT_EQ(digest(folder.read("Zentra.ini")), digest(written));
}

INSTANTIATE_TEST_SUITE_P(Settings, ProgramOnBadSettings,
                         ::testing::ValuesIn(kSettingsCases),
                         [](const auto& info) {
                           return std::string(info.param.name);
                         });

// --- worlds ---

// The small world, which runs when no settings file chooses the other.
constexpr char kWorld[] = "Heliovexsmall.wld";

QJsonObject worldOf(const RunFolder& folder) {
  return QJsonDocument::fromJson(folder.read(kWorld)).object();
}

void writeWorld(const RunFolder& folder, const QJsonObject& world) {
  folder.write(kWorld, QJsonDocument(world).toJson(QJsonDocument::Compact));
}

// Sets `key` of the first element of the world's array `array`.
void setFirst(const RunFolder& folder, const char* array, const char* key,
              const QJsonValue& value) {
  QJsonObject world = worldOf(folder);
  QJsonArray items = world[array].toArray();
  QJsonObject first = items[0].toObject();
  first[key] = value;
  items[0] = first;
  world[array] = items;
  writeWorld(folder, world);
}

// Gives the node called `name` another name.
void renameNode(const RunFolder& folder, const QString& name,
                const QString& newName) {
  QJsonObject world = worldOf(folder);
  QJsonArray nodes = world["nodes"].toArray();
  for (auto node : nodes) {
    QJsonObject renamed = node.toObject();
    if (renamed["name"] == name) renamed["name"] = newName;
    node = renamed;
  }
  world["nodes"] = nodes;
  writeWorld(folder, world);
}

QString firstBitmap(const RunFolder& folder) {
  return worldOf(folder)["images"].toArray()[0].toObject()["uri"].toString();
}

struct WorldCase {
  const char* name;
  std::function<void(const RunFolder&)> breakIt;
  const char* reason;  // a part of the error.log line that tells why
};

const WorldCase kWorldCases[] = {
    {"Missing", [](const RunFolder& f) { f.remove(kWorld); },
     "cannot be opened"},
    {"Empty", [](const RunFolder& f) { f.write(kWorld, {}); },
     "is not valid JSON"},
    {"Truncated",
     [](const RunFolder& f) {
       const QByteArray whole = f.read(kWorld);
       f.write(kWorld, whole.left(whole.size() / 2));
     },
     "is not valid JSON"},
    {"NotJson", [](const RunFolder& f) { f.write(kWorld, "No world.\n"); },
     "is not valid JSON"},
    {"JsonButNotGltf",
     [](const RunFolder& f) { f.write(kWorld, R"({"bodies": ["jupiter"]})"); },
     "asset"},
    {"MissingBitmap",
     [](const RunFolder& f) { setFirst(f, "images", "uri", "nosuch.jpg"); },
     "images[0] (nosuch.jpg)"},
    {"EscapingBitmap",
     [](const RunFolder& f) {
       setFirst(f, "images", "uri", "../../../../etc/passwd");
     },
     "leaves the bitmap folder"},
    {"AbsurdAccessorCount",
     [](const RunFolder& f) {
       setFirst(f, "accessors", "count", double(1e12));
     },
     "accessors[0]"},
    {"AbsurdBufferLength",
     [](const RunFolder& f) {
       setFirst(f, "buffers", "byteLength", double(1e15));
     },
     ""},
    {"WithoutJupiter",
     [](const RunFolder& f) { renameNode(f, "jupiter", "zeus"); },
     "world: holds no object named \"jupiter\""},
    {"WithoutItsCamera",
     [](const RunFolder& f) { renameNode(f, "camera", "eye"); },
     "world: holds no camera named \"camera\""},
    {"CorruptBitmap",
     [](const RunFolder& f) {
       f.write("Bitmaps/" + firstBitmap(f), "no picture here");
     },
     "is not a readable image"},
};

void PrintTo(const WorldCase& c, std::ostream* out) { *out << c.name; }

class ProgramOnBadWorld : public Session,
                          public ::testing::WithParamInterface<WorldCase> {};

TEST_P(ProgramOnBadWorld, ShowsTheErrorBoxWritesErrorLogAndEndsWithoutRestart) {
  const WorldCase& c = GetParam();
  c.breakIt(folder);

  start();
  ASSERT_TRUE(answerBox(kBoxTitle, "Return"))
      << "no \"No 3D-card hardware found\" box";
  ASSERT_TRUE(answerBox(kErrorBoxTitle, "Return")) << "no error box";
  ASSERT_TRUE(program->waitForExit(patience(seconds(20))))
      << "the program did not end";
  EXPECT_FALSE(program->crashed());
  // A restart would have started the program in this folder before the
  // first one ended.
  EXPECT_TRUE(processesWorkingIn(folder.path()).empty());
  EXPECT_TRUE(display.windows(".+").empty()) << "a window is still shown";

  const QList<QByteArray> log = folder.read("error.log").split('\n');
  ASSERT_EQ(log.size(), 2) << "one line in error.log, ended";
  EXPECT_TRUE(log[0].startsWith(QByteArray(kWorld) + ": "))
      << log[0].left(200).toStdString();
  EXPECT_TRUE(log[0].contains(c.reason)) << log[0].left(200).toStdString();
  // The terminal hears the same reason, and where the log is.
  QFile errors(folder.errorOutputFile());
  ASSERT_TRUE(errors.open(QIODevice::ReadOnly));
  const QByteArray terminal = errors.readAll();
  EXPECT_TRUE(terminal.contains(
      "Heliovex: failed to load the world, aborting: " + log[0] + "\n"))
      << terminal.left(400).toStdString();
  EXPECT_TRUE(terminal.contains(
      "Heliovex: this is written in " +
      QFile::encodeName(QDir(folder.path()).absoluteFilePath("error.log")) +
      "\n"));
  EXPECT_FALSE(sanitizerReported());
}

INSTANTIATE_TEST_SUITE_P(Worlds, ProgramOnBadWorld,
                         ::testing::ValuesIn(kWorldCases),
                         [](const auto& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace e2e
