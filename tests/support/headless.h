// A headless machine for tests: a scripted terminal, a fixed clock and (optionally) drives on
// temporary directories, installed as the current machine for the test's lifetime.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/headless_terminal.h"
#include "platform/machine.h"

namespace testsupport {

class HeadlessMachine {
 public:
  explicit HeadlessMachine(const std::string& script = "",
                           platform::MachineSettings settings = {},
                           platform::DosFileSystem::DriveMap drives = {});
  ~HeadlessMachine();
  HeadlessMachine(const HeadlessMachine&) = delete;
  HeadlessMachine& operator=(const HeadlessMachine&) = delete;

  platform::Machine& machine() { return *machine_; }
  platform::HeadlessTerminal& terminal() { return terminal_; }
  platform::Video& video() { return machine_->video(); }
  platform::FixedClock& clock() { return *clock_; }

  // Runs body; true if it returned by itself, false if the script ran out first.
  bool run(const std::function<void()>& body);

  // The screen as the program left it (video memory, not a recorded frame).
  platform::Frame screen() const;

 private:
  platform::HeadlessTerminal terminal_;
  platform::FixedClock* clock_ = nullptr;
  std::unique_ptr<platform::Machine> machine_;
};

}  // namespace testsupport
