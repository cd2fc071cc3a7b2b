// Runs the list program on a headless terminal in a temporary current directory: a key
// script from the very start, a display kind, a command line and a stand-in for the designer.
#pragma once

#include <string>
#include <vector>

#include "platform/headless_terminal.h"
#include "support/headless.h"
#include "support/temp_dir.h"
#include "tav/list_program.h"

namespace tavtest {

struct RunOptions {
  std::vector<std::string> args;
  int vidType = 7;
  platform::DosFileSystem::DriveMap drives;
  tav::DesignerProgram designer = missingDesigner();

  static tav::DesignerProgram missingDesigner();
};

// A list program run in dir (the current directory while it runs).
class ListRun {
 public:
  ListRun(const testsupport::TempDir& dir, const std::string& keys, RunOptions options = {});

  testsupport::ScopedCwd cwd;
  testsupport::HeadlessMachine hm;
  tav::ListProgram program;
  bool ended = false;  // the program ended by itself, not by the script running out
  int status = -1;

  const platform::Frame& last() { return hm.terminal().lastFrame(); }
  const std::vector<platform::Frame>& frames() { return hm.terminal().frames(); }
  const std::vector<platform::ToneRecord>& tones() { return hm.terminal().tones(); }
};

// A row of a frame as UTF-8, for comparing with the texts as they look.
std::string rowText(const platform::Frame& f, int row, int from = 1, int to = 80);
// The menu line as STATUSMSG centres it on row 25.
std::string menuRow();

}  // namespace tavtest
