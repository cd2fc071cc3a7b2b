// The parse of a command's own command line with CLI11, the same for every command: the
// arguments after the command's name, --help answered on standard output, a line it cannot
// take answered with the usage on standard error.
#pragma once

#include <CLI/CLI.hpp>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/command_line.h"

namespace platform {

// argv[2..] (argv[1] is the command's name), without "/M" when dropScreenOption is set: that
// belongs to the screen, which a command has not.
inline std::vector<std::string> commandArguments(int argc, char** argv,
                                                 bool dropScreenOption = false) {
  std::vector<std::string> args;
  for (int i = 2; i < argc; ++i) {
    const std::string a = argv[i];
    if (!(dropScreenOption && (a == "/M" || a == "/m"))) args.push_back(a);
  }
  return args;
}

// Parses args into app. Nothing to go on with; else the exit status: 0 after the help, or
// badStatus after a message naming the command, the problem and the usage.
inline std::optional<int> parseCommand(CLI::App& app, std::vector<std::string> args,
                                       const std::string& command, const std::string& usage,
                                       int badStatus, std::ostream& out, std::ostream& err) {
  std::reverse(args.begin(), args.end());  // CLI11 takes them last first
  try {
    app.parse(args);
  } catch (const CLI::CallForHelp&) {
    out << app.help();
    return 0;
  } catch (const CLI::ParseError& e) {
    usageError(command, e.what(), usage, err);
    return badStatus;
  }
  return std::nullopt;
}

}  // namespace platform
