// SPDX-License-Identifier: GPL-2.0-or-later
// The settings lines: loading with every line-end form, saving with CR LF,
// files that are no regular files, a file size limit, leftovers of an
// interrupted save, a folder whose name is no UTF-8, reading past the end,
// and the integer conversion.
#include "ui/settings_lines.h"

#include <gtest/gtest.h>
#include <sys/resource.h>  // Required for: setrlimit, the file size limit
#include <sys/stat.h>      // Required for: mkfifo, lstat
#include <sys/time.h>      // Required for: utimes
#include <unistd.h>        // Required for: symlink, chdir

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <csignal>
#include <ctime>
#include <fstream>
#include <functional>
#include <sstream>

namespace {

using Lines = std::vector<std::string>;

// Exercises loading, saving and integer conversion, mostly on real files in a temporary folder
// that is removed with the fixture. write and read move raw bytes without the class under test, so
// line ends are checked exactly as they stand on disk. Tests that change the file size limit, a
// signal's handling or the current folder affect the whole process, so they keep the outcome in
// variables and restore the old state before checking it.
class SettingsFileTest : public ::testing::Test {
 protected:
  // Binary mode leaves line ends alone. The unnamed stream is closed at the end of its statement,
  // so the bytes are in the file before the path is returned.
  std::string write(const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  std::string read() const {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
  // Must stay declared before path, which is built from it: members are initialised in the order
  // of their declaration.
  QTemporaryDir dir;
  const std::string path = dir.filePath("Zentra.ini").toStdString();
  ui::SettingsLines lines;
};

TEST_F(SettingsFileTest, LoadsEveryLineEndForm) {
  struct Case {
    const char* what;
    std::string bytes;
    Lines expected;
  };
  // CR LF and LF CR each end one line, while the same character twice ends two. In "mixed", the LF
  // CR after 3 is therefore one end and 4 follows directly. A final line end adds no empty line,
  // and a last line without one still counts.
  const Case cases[] = {
      {"LF", "0\n1\n-20\n", {"0", "1", "-20"}},
      {"CR LF", "0\r\n1\r\n-20\r\n", {"0", "1", "-20"}},
      {"CR", "0\r1\r-20\r", {"0", "1", "-20"}},
      {"LF CR", "0\n\r1\n\r-20\n\r", {"0", "1", "-20"}},
      {"mixed", "0\r\n1\n2\r3\n\r4", {"0", "1", "2", "3", "4"}},
      {"no final line end", "75\r\n90", {"75", "90"}},
      {"an empty line between", "1\r\n\r\n2\r\n", {"1", "", "2"}},
      {"CR CR is two line ends", "1\r\r2", {"1", "", "2"}},
      {"LF LF is two line ends", "1\n\n2", {"1", "", "2"}},
      {"empty file", "", {}},
      {"a lone line end", "\r\n", {""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The same lines object loads every case, so a load that added to the old lines instead of
    // replacing them would fail from the second case on.
    write(c.bytes);
    EXPECT_EQ(lines.loadFromFile(path), ui::SettingsLines::LoadResult::Loaded);
    EXPECT_EQ(lines.lines(), c.expected);
  }
}

TEST_F(SettingsFileTest, BytesThatAreNotTextLoadAsLinesThatAreNoIntegers) {
  const char kBytes[] = "1\r\n\0\0\r\n\xff\xfe\x80\r\n7";  // NULs, bad UTF-8
  // The length is passed because a string built from the bare array would stop at the first NUL;
  // the 1 taken off is the literal's own terminator.
  write(std::string(kBytes, sizeof kBytes - 1));
  ASSERT_EQ(lines.loadFromFile(path), ui::SettingsLines::LoadResult::Loaded);
  ASSERT_EQ(lines.count(), 4);
  EXPECT_EQ(lines.line(1), std::string("\0\0", 2));
  EXPECT_EQ(lines.line(2), "\xff\xfe\x80");
  EXPECT_EQ(ui::toInteger(lines.line(0)), 1);
  EXPECT_EQ(ui::toInteger(lines.line(1)), std::nullopt);
  EXPECT_EQ(ui::toInteger(lines.line(2)), std::nullopt);
  EXPECT_EQ(ui::toInteger(lines.line(3)), 7);
}

TEST_F(SettingsFileTest, AFileThatCannotBeReadIsToldFromAnEmptyOne) {
  // A failed load must also drop the lines held before, or a caller could take old values for
  // loaded ones.
  lines.append("stale");
  EXPECT_EQ(lines.loadFromFile(dir.filePath("missing.ini").toStdString()),
            ui::SettingsLines::LoadResult::CannotRead);
  EXPECT_EQ(lines.count(), 0);
  EXPECT_EQ(lines.loadFromFile(dir.path().toStdString()),  // a folder
            ui::SettingsLines::LoadResult::CannotRead);
  // The count is 0 here as it is after a failure; only the result tells the two apart.
  write("");
  EXPECT_EQ(lines.loadFromFile(path), ui::SettingsLines::LoadResult::Loaded);
  EXPECT_EQ(lines.count(), 0);
}

TEST_F(SettingsFileTest, AnEnormousFileLoadsOnlyItsWholeLinesWithinTheLimit) {
  const std::string saved = "7\r\n1\r\n0\r\n85\r\n";
  const std::size_t limit = ui::kSettingsReadLimit;
  struct Case {
    const char* what;
    std::string bytes;
    std::size_t lines;  // how many load
    std::string last;   // the last of them
  };
  const std::string filler(limit, '5');
  // saved is 13 bytes long. In the second case 13 + (limit - 15) + 2 is exactly the limit, so the
  // fifth line loads and the 6 after it does not. In the first, the long line is cut by the limit
  // and dropped whole, which leaves 4. In the last, no line ends within the limit, so nothing
  // loads.
  const Case cases[] = {
      {"one line that goes past the limit", saved + filler + "\r\n", 4, "85"},
      {"a last line that ends at the limit",
       saved + std::string(limit - saved.size() - 2, '5') + "\r\n" + "6\r\n", 5,
       std::string(limit - saved.size() - 2, '5')},
      {"a file just within the limit",
       saved + std::string(limit - saved.size() - 1, '5') + "\n", 5,
       std::string(limit - saved.size() - 1, '5')},
      {"no line end before the limit", filler + "5\r\n7\r\n", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write(c.bytes);
    ASSERT_EQ(lines.loadFromFile(path), ui::SettingsLines::LoadResult::Loaded);
    ASSERT_EQ(std::size_t(lines.count()), c.lines);
    // When nothing loaded this asks for line -1, which answers an empty text.
    EXPECT_EQ(lines.line(lines.count() - 1), c.last);
  }
}

TEST_F(SettingsFileTest, SavesCrLfAfterEveryLineAndReadsItBack) {
  for (const char* text : {"0", "-10000", "", "20"}) lines.append(text);
  ASSERT_TRUE(lines.saveToFile(path));
  EXPECT_EQ(read(), "0\r\n-10000\r\n\r\n20\r\n");
  ui::SettingsLines again;
  ASSERT_EQ(again.loadFromFile(path), ui::SettingsLines::LoadResult::Loaded);
  EXPECT_EQ(again.lines(), lines.lines());
}

TEST_F(SettingsFileTest, AFailedSaveKeepsTheOldFile) {
  write("1\r\n");
  lines.append("2");
  EXPECT_FALSE(
      lines.saveToFile(dir.filePath("no/such/folder.ini").toStdString()));
  EXPECT_EQ(read(), "1\r\n");
}

// --- odd places ---

struct OddFile {
  const char* what;
  std::function<void(const std::string& path)> make;
  // True expects the load to succeed with the single line "7"; false expects CannotRead's outcome,
  // no lines at all.
  bool readable;  // loads as the file it names
  bool savable;
};

// Each made at `path`; /dev/zero stands for every device.
const OddFile kOddFiles[] = {
    {"FIFO", [](const std::string& p) { ::mkfifo(p.c_str(), 0600); }, false,
     false},
    {"folder", [](const std::string& p) { ::mkdir(p.c_str(), 0700); }, false,
     false},
    {"link to a device",
     [](const std::string& p) { ::symlink("/dev/zero", p.c_str()); }, false,
     false},
    {"link to a FIFO",
     [](const std::string& p) {
       ::mkfifo((p + ".fifo").c_str(), 0600);
       ::symlink((p + ".fifo").c_str(), p.c_str());
     },
     false, false},
    {"link to nothing",
     [](const std::string& p) { ::symlink("gone.ini", p.c_str()); }, false,
     false},
    {"link to a regular file",
     [](const std::string& p) {
       std::ofstream(p + ".real", std::ios::binary) << "7\r\n";
       ::symlink((p + ".real").c_str(), p.c_str());
     },
     true, true},
};

// Opening a FIFO for reading normally waits for a writer, and /dev/zero never ends, so a load that
// simply opened and read these would hang the test rather than fail it.
TEST_F(SettingsFileTest, OnlyRegularFilesAreReadOrReplacedAndNothingWaits) {
  for (const OddFile& odd : kOddFiles) {
    SCOPED_TRACE(odd.what);
    // A new folder for each case keeps what one case made out of the listing of the next.
    QTemporaryDir folder;
    const std::string at = folder.filePath("Zentra.ini").toStdString();
    odd.make(at);
    // lstat describes a link itself and not its target, so a save that replaced the link by a
    // regular file shows up as a changed type.
    struct stat before {};
    ::lstat(at.c_str(), &before);

    EXPECT_EQ(lines.loadFromFile(at) == ui::SettingsLines::LoadResult::Loaded,
              odd.readable);
    EXPECT_EQ(lines.lines(), odd.readable ? Lines{"7"} : Lines{});
    // The link to a regular file has just loaded "7", which would otherwise be saved along with
    // the 3.
    lines.clear();
    lines.append("3");
    EXPECT_EQ(lines.saveToFile(at), odd.savable);

    // The name stays what it was (a link stays a link), and nothing else
    // is left in the folder.
    struct stat after {};
    ASSERT_EQ(::lstat(at.c_str(), &after), 0);
    EXPECT_EQ(after.st_mode & S_IFMT, before.st_mode & S_IFMT);
    if (odd.savable) {
      // Loading by the link's name shows that the new text is reached through it.
      ui::SettingsLines saved;
      saved.loadFromFile(at);
      EXPECT_EQ(saved.lines(), Lines{"3"});
    }
    // QDir::System is needed for FIFOs and broken links to be listed.
    const QStringList left = QDir(folder.path())
                                 .entryList(QDir::Files | QDir::System |
                                            QDir::Dirs | QDir::NoDotAndDotDot);
    // The pattern wants exactly six letters or digits after the last dot, so the helpers' own
    // ".fifo" and ".real" files do not match.
    for (const QString& name : left) {
      EXPECT_FALSE(
          name.contains(QRegularExpression("^Zentra\\.ini\\.[A-Za-z0-9]{6}$")))
          << name.toStdString();
    }
  }
}

TEST_F(SettingsFileTest, AWriteOverTheFileSizeLimitFailsAndKeepsTheOldFile) {
  write("1\r\n");
  // By default this signal ends the process; when it is ignored, the write that goes over the
  // limit returns an error instead.
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit old{};
  ::getrlimit(RLIMIT_FSIZE, &old);
  rlimit tiny = old;
  // Only the soft limit is lowered, because an unprivileged process could not raise a lowered hard
  // limit again. The three lines need 5 + 6 + 4 = 15 bytes, so the save cannot fit into 4.
  tiny.rlim_cur = 4;
  ::setrlimit(RLIMIT_FSIZE, &tiny);
  for (const char* text : {"100", "1000", "75"}) lines.append(text);
  const bool saved = lines.saveToFile(path);
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, previous);
  EXPECT_FALSE(saved);
  EXPECT_EQ(read(), "1\r\n");
}

// A save killed between its write and its rename leaves "Zentra.ini.XXXXXX";
// the next save removes it once it is clearly no save still running, and
// never a file of another name.
TEST_F(SettingsFileTest, ASaveRemovesTheTemporaryFilesOfAnInterruptedOne) {
  // A leftover goes only if it is old and its name is the settings file's plus a dot and six
  // letters or digits. The others fail on one point each: age, five characters, seven, a dash, or
  // another file's name.
  const struct {
    const char* name;
    bool old;
    bool removed;
  } cases[] = {
      {"Zentra.ini.a1B2c3", true, true},
      {"Zentra.ini.a1B2c3", false, false},  // another instance's, saving now
      {"Zentra.ini.a1B2c", true, false},
      {"Zentra.ini.a1B2c3d", true, false},
      {"Zentra.ini.a1-2c3", true, false},
      {"Other.ini.a1B2c3", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.old ? " (old)" : " (new)"));
    const std::string leftover = dir.filePath(c.name).toStdString();
    // The stream closes within this statement, before the times are set back; a later write would
    // make the file new again.
    std::ofstream(leftover) << "1\r\n";
    if (c.old) {
      // utimes takes the access time first and the modification time second; both go back 3600
      // seconds.
      const timeval anHourAgo[2] = {{std::time(nullptr) - 3600, 0},
                                    {std::time(nullptr) - 3600, 0}};
      ::utimes(leftover.c_str(), anHourAgo);
    }
    lines.append("5");
    ASSERT_TRUE(lines.saveToFile(path));
    EXPECT_EQ(QFileInfo::exists(QString::fromStdString(leftover)), !c.removed);
    // Clears away a leftover that was meant to survive, so the next case's save meets only its own
    // file.
    std::remove(leftover.c_str());
  }
}

// The folder's name is bytes that are no UTF-8 ("caf\xe9"): the save and
// the load use them as they are.
TEST_F(SettingsFileTest, AFolderWhoseNameIsNotUtf8SavesAndLoads) {
  // Joined as plain bytes, since passing the name through a QString would not keep the \xe9.
  const std::string folder = dir.path().toStdString() + "/caf\xe9";
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
  // The second form has no folder part, so it depends on the current folder.
  for (const std::string& at :
       {folder + "/Zentra.ini", std::string("Zentra.ini")}) {
    SCOPED_TRACE(at);
    char previous[4096];
    ASSERT_NE(::getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(::chdir(folder.c_str()), 0);
    lines.clear();
    lines.append("42");
    // Save and load both run before the folder is changed back, as the relative name would then
    // mean another file.
    const bool saved = lines.saveToFile(at);
    ui::SettingsLines again;
    const auto loaded = again.loadFromFile(at);
    ASSERT_EQ(::chdir(previous), 0);
    EXPECT_TRUE(saved);
    EXPECT_EQ(loaded, ui::SettingsLines::LoadResult::Loaded);
    EXPECT_EQ(again.lines(), Lines{"42"});
  }
  // Qt cannot name the folder to remove it.
  ::unlink((folder + "/Zentra.ini").c_str());
  EXPECT_EQ(::rmdir(folder.c_str()), 0) << "nothing left in it";
}

TEST(SettingsLines, ReadingPastTheLastLineGivesAnEmptyText) {
  ui::SettingsLines lines;
  EXPECT_EQ(lines.line(0), "");
  lines.append("5");
  EXPECT_EQ(lines.line(0), "5");
  EXPECT_EQ(lines.line(1), "");
  EXPECT_EQ(lines.line(12), "");
  // Indexes below zero are answered like those past the end.
  EXPECT_EQ(lines.line(-1), "");
}

TEST(SettingsLines, IntegerConversion) {
  struct Case {
    const char* text;
    std::optional<int32_t> value;
  };
  // A text converts only if all of it is one optional sign followed by ASCII digits and the value
  // fits 32 bits. 2147483647 passes and 2147483648 gives no value rather than wrapping round; the
  // twenty nines are too large even for 64 bits. The last text is a digit in Unicode but not in
  // ASCII.
  const Case cases[] = {
      // decimal integers
      {"0", 0},
      {"20", 20},
      {"-10000", -10000},
      {"+7", 7},
      {"007", 7},
      {"-0", 0},
      // the 32-bit range and just outside it
      {"2147483647", 2147483647},
      {"-2147483648", -2147483648LL},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"99999999999999999999", std::nullopt},
      // empty texts, bare signs, doubled signs
      {"", std::nullopt},
      {"-", std::nullopt},
      {"+", std::nullopt},
      {"+-5", std::nullopt},
      {"-+5", std::nullopt},
      {"--5", std::nullopt},
      // blanks anywhere
      {" 0", std::nullopt},
      {"0 ", std::nullopt},
      {"- 5", std::nullopt},
      {"\t1", std::nullopt},
      // other notations
      {"1.5", std::nullopt},
      {"1e3", std::nullopt},
      {"0x10", std::nullopt},
      {"$10", std::nullopt},
      {"12a", std::nullopt},
      {"٣", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ui::toInteger(c.text), c.value);
  }
}

}  // namespace
