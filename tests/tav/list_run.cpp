/*
 * Runs the list program in a temporary directory: that directory is made current first, the
 * machine is built from the settings next and the program last, before the constructor's body
 * starts it.
 */
#include "list_run.h"

#include "platform/error_trap.h"

namespace tavtest {

namespace {
platform::MachineSettings settingsFor(const RunOptions& o, const testsupport::TempDir& dir) {
  platform::MachineSettings s;
  s.vidType = o.vidType;
  // LPT1 prints into a file in that same directory, so a run leaves nothing outside it.
  s.printer = (dir.path() / "LPT1.PRN").string();
  return s;
}
}  // namespace

tav::DesignerProgram RunOptions::missingDesigner() {
  return tav::DesignerProgram{[] { return false; }, [] { return platform::doserr::kFileNotFound; }};
}

ListRun::ListRun(const testsupport::TempDir& dir, const std::string& keys, RunOptions options)
    : InDirectory(dir.path()),
      ScreenRun(keys, settingsFor(options, dir), options.drives, 0),
      program(options.args, options.designer) {
  start([this] { return program.run(); });
}

std::string menuRow() {
  // 76 characters from column 2 (40 - 76 / 2) on the grey bar.
  return "  [A]dd Name   [B]rowse   [S]earch   [P]rint   [U]tility   [R]un TEB   [Q]uit   ";
}

}  // namespace tavtest
