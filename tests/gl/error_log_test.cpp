// error.log holds one readable line per failed load, whatever the parser
// quoted in its reason.
#include "engine/gl/error_log.h"

#include <gtest/gtest.h>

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

}  // namespace
