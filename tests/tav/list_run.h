// Runs the list program on a headless terminal in a temporary current directory: a key
// script from the very start, a display kind, a command line and a stand-in for the designer.
#pragma once

#include <string>
#include <vector>

#include "platform/headless_terminal.h"
#include "support/headless.h"
#include "support/screen_run.h"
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

// The current directory of a run, taken before its machine is made.
struct InDirectory {
  explicit InDirectory(const std::filesystem::path& dir) : cwd(dir) {}
  testsupport::ScopedCwd cwd;
};

// A list program run in dir (the current directory while it runs).
class ListRun : public InDirectory, public testsupport::ScreenRun {
 public:
  ListRun(const testsupport::TempDir& dir, const std::string& keys, RunOptions options = {});

  tav::ListProgram program;
};

using testsupport::rowText;
// The menu line as STATUSMSG centres it on row 25.
std::string menuRow();

}  // namespace tavtest
