// The interchange commands run in the test's process, their stderr captured.
#pragma once

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "tav/commands/interchange_commands.h"

namespace tavtest {

struct CommandOutcome {
  int status = -1;
  std::string err;
};
using ImportOutcome = CommandOutcome;

// A command (importCommand, exportCommand) with argv "tav" and args, in this process.
inline CommandOutcome runCommand(int (*command)(int, char**), std::vector<std::string> args) {
  args.insert(args.begin(), "tav");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  std::ostringstream captured;
  std::streambuf* old = std::cerr.rdbuf(captured.rdbuf());
  CommandOutcome o;
  o.status = command(static_cast<int>(argv.size()), argv.data());
  std::cerr.rdbuf(old);
  o.err = captured.str();
  return o;
}

inline CommandOutcome runImport(std::vector<std::string> args) {
  args.insert(args.begin(), "--import");
  return runCommand(tav::importCommand, std::move(args));
}

}  // namespace tavtest
