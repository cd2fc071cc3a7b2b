// "tav --print ARGS..." run inside the test's process, as the shell would start it, with its
// standard output and error kept for the test to read.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "tav/commands/command_lines.h"

namespace tavtest {

struct PrintCommandRun {
  int status = -1;
  std::string out;
  std::string err;
};

inline PrintCommandRun runPrintCommand(const std::vector<std::string>& args) {
  std::vector<std::string> words = {"tav", "--print"};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  std::ostringstream out, err;
  PrintCommandRun run;
  run.status = tav::printCommand(static_cast<int>(argv.size()), argv.data(), out, err);
  run.out = out.str();
  run.err = err.str();
  return run;
}

}  // namespace tavtest
