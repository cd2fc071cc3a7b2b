// The list program's command line as a shell gives it, without a terminal: every command and
// refusal answers on its streams with its exit status, and the screen never starts.
#include <gtest/gtest.h>

#include "support/program_run.h"

namespace {

TEST(TavCommandLine, AnswersWithoutTheScreen) {
  testsupport::TempDir dir;
  testsupport::expectAnswers(
      dir, "tav",
      {
          {"", 2, "tav: the screen needs a terminal on standard input and output", ""},
          {"Clients /M", 2, "tav: the screen needs a terminal", ""},
          {"--import x.csv", 2, "x.csv: cannot be read", ""},
          {"--export x.csv", 2, dir.str() + "/Contacts.Dat: cannot be read (no such list)", ""},
          {"x.csv --import", 2, "tav: unknown option --import", ""},
          {"--keys", 2, "tav: --keys needs a terminal", ""},
          {"--print", 1, "tav --print: FORM is required", ""},
          {"--print FORM", 2, "tav: FORM.ZRK: not found", ""},
          {"--print --help", 0, "", "Exit status: 0 printed, 1 nothing matched or bad arguments"},
          {"--check", 2, "", "Contacts.Dat: cannot be read"},
          {"--check a b", 2, "tav --check: The following argument", ""},
          {"--printer", 0, "", "LPT1 = LPT1.PRN (the default, in the current directory)\nkind: file"},
          {"--help", 0, "", "tav --print FORM [LIST] [options]"},
      });
}

}  // namespace
