// A test error trap: records every error number and runs the test's fix (which may throw
// ProgramEnd to end the operation); with no fix, it ends the operation at the first error.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/error_trap.h"

namespace platform {

class RecordingTrap final : public ErrorTrap {
 public:
  RecordingTrap() = default;
  explicit RecordingTrap(std::function<void(int)> fix) : fix_(std::move(fix)) {}
  void onError(int errorNumber) override {
    errors.push_back(errorNumber);
    if (!fix_) throw ProgramEnd{2};
    fix_(errorNumber);
  }
  std::vector<int> errors;

 private:
  std::function<void(int)> fix_;
};

// One recording trap installed on a stack at a time; installing another replaces it.
class TrapSlot {
 public:
  explicit TrapSlot(TrapStack& stack) : stack_(stack) {}
  RecordingTrap& install(std::function<void(int)> fix = {}) {
    scope_.reset();  // the previous trap leaves first
    trap_ = std::make_unique<RecordingTrap>(std::move(fix));
    scope_ = std::make_unique<TrapScope>(stack_, *trap_);
    return *trap_;
  }

 private:
  TrapStack& stack_;
  std::unique_ptr<RecordingTrap> trap_;
  std::unique_ptr<TrapScope> scope_;  // leaves before its trap goes
};

}  // namespace platform
