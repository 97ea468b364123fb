// SPDX-License-Identifier: GPL-2.0-or-later
// The command line's answers, as a user or a packager's script reads them.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Runs app::answerCommandLine on short command lines and checks its three outcomes: status 0 with
// text on standard output, status 2 with a message on standard error, or no status and no text,
// when the program goes on to start. answer() passes two temporary files in place of the standard
// streams, contents() reads them back once the call has returned, and an Answer carries the status
// and both texts to the test.
struct Answer {
  std::optional<int> status;
  std::string out, err;
};

// Writing leaves the position at the end of the file, hence the rewind. Closing a tmpfile deletes
// it, so a file can be read here only once.
std::string contents(std::FILE* file) {
  std::rewind(file);
  std::string text;
  // An int, since a char could not tell the byte 0xFF from EOF.
  for (int c; (c = std::fgetc(file)) != EOF;) text += char(c);
  std::fclose(file);
  return text;
}

Answer answer(std::vector<const char*> arguments) {
  // The program's name goes first, as in argv, so {"-h"} arrives as two arguments.
  arguments.insert(arguments.begin(), "Heliovex");
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  const auto status =
      app::answerCommandLine(int(arguments.size()), arguments.data(), out, err);
  return {status, contents(out), contents(err)};
}

TEST(CommandLine, HelpAndVersionAnswerOnStandardOutputAndEnd) {
  for (const char* option : {"--help", "-h"}) {
    SCOPED_TRACE(option);
    const Answer help = answer({option});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.starts_with("Usage: heliovex [OPTION]...\n"));
    EXPECT_NE(help.out.find("--version"), std::string::npos);
    EXPECT_EQ(help.err, "");
  }
  for (const char* option : {"--version", "-v"}) {
    SCOPED_TRACE(option);
    const Answer version = answer({option});
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(version.out.starts_with("Heliovex 3.7\n"));
    EXPECT_NE(version.out.find("GPL-2.0-or-later"), std::string::npos);
    EXPECT_EQ(version.err, "");
  }
  // The first of them answers; what follows is not looked at.
  EXPECT_EQ(answer({"--version", "--bogus"}).status, 0);
}

TEST(CommandLine, MistakesPrintTheUsageOnStandardErrorWithStatusTwo) {
  struct Case {
    std::vector<const char*> arguments;
    const char* message;
  };
  const Case cases[] = {
      {{"--bogus"}, "heliovex: unknown option '--bogus'\n"},
      {{"-x"}, "heliovex: unknown option '-x'\n"},
      {{"--help=yes"}, "heliovex: unknown option '--help=yes'\n"},
      {{"-reverse=1"}, "heliovex: unknown option '-reverse=1'\n"},
      {{"world.wld"}, "heliovex: unexpected argument 'world.wld'\n"},
      {{"--"}, "heliovex: unexpected argument '--'\n"},
      {{"-platform"}, "heliovex: a value is missing after '-platform'\n"},
      // A Qt option's value is not taken for an option of its own.
      {{"-style", "fusion", "--nope"}, "heliovex: unknown option '--nope'\n"},
  };
  for (const Case& c : cases) {
    // Names the case by its first argument, so a case needs at least one.
    SCOPED_TRACE(c.arguments.front());
    const Answer mistake = answer(c.arguments);
    EXPECT_EQ(mistake.status, 2);
    EXPECT_EQ(mistake.out, "");
    // The message has to come first, with the usage directly after it.
    EXPECT_TRUE(mistake.err.starts_with(std::string(c.message) +
                                        "Usage: heliovex [OPTION]...\n"))
        << mistake.err;
  }
}

TEST(CommandLine, NothingOrQtsOwnOptionsStartTheProgram) {
  const std::vector<std::vector<const char*>> startingLines = {
      {},
      {"-platform", "xcb"},
      {"--platform", "xcb", "-style=fusion", "-reverse"},
      {"-display", ":1", "-qwindowgeometry", "800x600"},
  };
  for (const auto& arguments : startingLines) {
    const Answer start = answer(arguments);
    EXPECT_EQ(start.status, std::nullopt);
    // Joined, the two texts are empty only if both are.
    EXPECT_EQ(start.out + start.err, "");
  }
}

}  // namespace
