// Runs a built program (from ZOR_TEST_BIN) as a shell would, with standard input from
// /dev/null and standard output and error into files, in a directory of the test's: for the
// command lines that must answer without ever starting the screen.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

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

}  // namespace testsupport
