// tav --import run in the test's process, its stderr captured.
#pragma once

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "tav/commands/interchange_commands.h"

namespace tavtest {

struct ImportOutcome {
  int status = -1;
  std::string err;
};

inline ImportOutcome runImport(std::vector<std::string> args) {
  args.insert(args.begin(), {"tav", "--import"});
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  std::ostringstream captured;
  std::streambuf* old = std::cerr.rdbuf(captured.rdbuf());
  ImportOutcome o;
  o.status = tav::importCommand(static_cast<int>(argv.size()), argv.data());
  std::cerr.rdbuf(old);
  o.err = captured.str();
  return o;
}

}  // namespace tavtest
