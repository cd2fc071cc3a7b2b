// The designer's command line as a shell gives it, without a terminal: every command and
// refusal answers on its streams with its exit status, and the screen never starts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/program_run.h"

namespace {

TEST(TebCommandLine, AnswersWithoutTheScreen) {
  testsupport::TempDir dir;
  dir.write("PLAIN.ZRK", "Hello\r\n");
  struct Case {
    std::string arguments;
    int status;
    std::string err;  // the start of standard error
    std::string out;  // found in standard output
  };
  const std::vector<Case> cases = {
      {"/M", 2, "teb: the screen needs a terminal on standard input and output", ""},
      {"--paper a4", 2, "teb: unknown option --paper", ""},
      {"--print plain --mode o --to out.prn", 0, "", ""},
      {"--print plain --colour", 1, "teb --print: The following argument", ""},
      {"--help", 0, "", "teb --print FORM [--mode L|O|T] [--landscape] [--to DEST]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const testsupport::ProgramRun run = testsupport::runProgram(dir, "teb", c.arguments);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.err.substr(0, c.err.size()), c.err) << run.err;
    EXPECT_NE(run.out.find(c.out), std::string::npos) << run.out;
  }
  EXPECT_EQ(dir.read("out.prn"), "Hello\r\n\f");
}

}  // namespace
