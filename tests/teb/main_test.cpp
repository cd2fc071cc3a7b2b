// The designer's command line as a shell gives it, without a terminal: every command and
// refusal answers on its streams with its exit status, and the screen never starts.
#include <gtest/gtest.h>

#include "support/program_run.h"

namespace {

TEST(TebCommandLine, AnswersWithoutTheScreen) {
  testsupport::TempDir dir;
  dir.write("PLAIN.ZRK", "Hello\r\n");
  testsupport::expectAnswers(
      dir, "teb",
      {
          {"/M", 2, "teb: the screen needs a terminal on standard input and output", ""},
          {"--paper a4", 2, "teb: unknown option --paper", ""},
          {"--print plain --mode o --to out.prn", 0, "", ""},
          {"--print plain --colour", 1, "teb --print: The following argument", ""},
          {"--help", 0, "", "teb --print FORM [--mode L|O|T] [--landscape] [--to DEST]"},
      });
  EXPECT_EQ(dir.read("out.prn"), "Hello\r\n\f");
}

}  // namespace
