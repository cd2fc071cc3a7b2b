/*
 * Builds a machine on a scripted terminal and a fixed clock, and keeps it installed until
 * destruction. Two of these must not overlap, since destroying either one leaves no machine
 * installed.
 */
#include "support/headless.h"

namespace testsupport {

HeadlessMachine::HeadlessMachine(const std::string& script, platform::MachineSettings settings,
                                 platform::DosFileSystem::DriveMap drives)
    : terminal_(script) {
  auto clock = std::make_unique<platform::FixedClock>(platform::DateTime{1989, 12, 31, 10, 30, 0});
  // Taken before the move below empties clock; the pointer is good only while machine_ lives.
  clock_ = clock.get();
  machine_ = std::make_unique<platform::Machine>(
      terminal_, std::move(settings), platform::DosFileSystem(std::move(drives)), std::move(clock));
  platform::installMachine(machine_.get());
}

HeadlessMachine::~HeadlessMachine() { platform::installMachine(nullptr); }

bool HeadlessMachine::run(const std::function<void()>& body) {
  try {
    body();
    return true;
  } catch (const platform::ScriptEnded&) {
    return false;
  }
}

platform::Frame HeadlessMachine::screen() const {
  platform::Frame f;
  f.cells = machine_->video().cells();
  f.cursor = machine_->video().cursor();
  return f;
}

}  // namespace testsupport
