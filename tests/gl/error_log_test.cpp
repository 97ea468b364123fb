// SPDX-License-Identifier: GPL-2.0-or-later
// error.log holds one readable line per failed load, whatever the parser
// quoted in its reason; it is written only as a regular file, in a folder of
// any name, and when it cannot be, stderr says why.
#include "engine/gl/error_log.h"

#include <gtest/gtest.h>
#include <sys/stat.h>  // Required for: mkfifo, mkdir
#include <unistd.h>    // Required for: symlink, chdir

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace {

TEST(ErrorLogLine, JoinsFileElementAndReason) {
  EXPECT_EQ(engine::gl::errorLogLine("Heliovex.wld", "images[2] (earth.png)",
                                     "missing"),
            "Heliovex.wld: images[2] (earth.png): missing");
}

TEST(ErrorLogLine, KeepsAQuotedDocumentToOneShortLine) {
  const std::string quoted =
      "parse error: last read: '" + std::string(400000, 'A') + "\n}'";
  const std::string line =
      engine::gl::errorLogLine("Heliovexsmall.wld", "file", quoted);
  EXPECT_EQ(line.find('\n'), std::string::npos);
  EXPECT_LT(line.size(), 700u);
  EXPECT_TRUE(line.starts_with(
      "Heliovexsmall.wld: file: parse error: last read: 'AAA"));
  EXPECT_TRUE(line.ends_with("..."));
}

// Runs `body` in a fresh folder named `name` (bytes, not always UTF-8).
void inFolder(const std::string& name, const std::function<void()>& body) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::temp_directory_path() /
                          ("heliovex-log-" + std::to_string(::getpid())) / name;
  fs::create_directories(folder);
  const fs::path previous = fs::current_path();
  fs::current_path(folder);
  body();
  fs::current_path(previous);
  fs::remove_all(folder.parent_path());
}

std::string logText() {
  std::ifstream in("error.log");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(AppendErrorLog, WritesOnlyARegularFileAndOtherwiseSaysWhyOnStderr) {
  const struct {
    const char* what;
    const char* folder;
    std::function<void()> make;
    bool written;
  } cases[] = {
      {"no log yet", "plain", [] {}, true},
      {"a folder whose name is not UTF-8", "caf\xe9", [] {}, true},
      {"a FIFO", "plain", [] { ::mkfifo("error.log", 0600); }, false},
      {"a link to a device", "plain",
       [] { ::symlink("/dev/zero", "error.log"); }, false},
      {"a folder", "plain", [] { ::mkdir("error.log", 0700); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    inFolder(c.folder, [&] {
      c.make();
      testing::internal::CaptureStderr();
      engine::gl::appendErrorLog("Heliovex.wld", "file", "cannot be opened");
      const std::string said = testing::internal::GetCapturedStderr();
      if (c.written) {
        EXPECT_EQ(logText(), "Heliovex.wld: file: cannot be opened\n");
        EXPECT_EQ(said, "");
      } else {
        char folder[PATH_MAX];
        ASSERT_NE(::getcwd(folder, sizeof folder), nullptr);
        EXPECT_EQ(said, "Heliovex: " + std::string(folder) +
                            "/error.log cannot be written (it is not a "
                            "regular file); Heliovex.wld: file: cannot be "
                            "opened\n");
      }
    });
  }
}

}  // namespace
