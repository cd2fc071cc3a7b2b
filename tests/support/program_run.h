// Runs a built program (from ZOR_TEST_BIN) as a shell would, with standard input from
// /dev/null and standard output and error into files, in a directory of the test's: for the
// command lines that must answer without ever starting the screen.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace testsupport {

struct ProgramRun {
  int status = -1;
  std::string out;
  std::string err;
};

// program "tav" or "teb"; arguments as a shell would see them (quote them yourself).
inline ProgramRun runProgram(const TempDir& dir, const std::string& program,
                             const std::string& arguments) {
  const char* bin = std::getenv("ZOR_TEST_BIN");
  const std::string base = dir.path().string();
  const std::string command = "cd '" + base + "' && '" + (bin ? bin : ".") + "/" + program +
                              "' " + arguments + " </dev/null >'" + base + "/.out' 2>'" + base +
                              "/.err'";
  ProgramRun run;
  const int raw = std::system(command.c_str());
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.out = dir.read(".out");
  run.err = dir.read(".err");
  return run;
}

// One command line and how the program must answer it.
struct CommandCase {
  std::string arguments;
  int status;
  std::string err;  // the start of standard error
  std::string out;  // found in standard output; "" for none at all (nothing of a screen)
};

inline void expectAnswers(const TempDir& dir, const std::string& program,
                          const std::vector<CommandCase>& cases) {
  for (const CommandCase& c : cases) {
    SCOPED_TRACE(program + " " + c.arguments);
    const ProgramRun run = runProgram(dir, program, c.arguments);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.err.substr(0, c.err.size()), c.err) << run.err;
    if (c.out.empty()) {
      EXPECT_EQ(run.out, "");
    } else {
      EXPECT_NE(run.out.find(c.out), std::string::npos) << run.out;
    }
  }
}

}  // namespace testsupport
