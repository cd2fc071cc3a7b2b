// MRGTRAP, the error trap of the form print run, installed while FORMRUN runs (the list
// program's own trap is back in place when it returns). A device error (the printer off, out
// of paper, not answering, a drive not ready) asks on the message line whether to go on:
// [C]ontinue retries the failed operation, [Q]uit ends the program. Any other error ends the
// program after its message and a key. Whenever the program ends here, the list's files are
// closed and the screen is cleared first.
#pragma once

#include <functional>

#include "platform/error_trap.h"

namespace tav {

class MrgTrap final : public platform::ErrorTrap {
 public:
  // closeAll closes the list's files before the program ends.
  explicit MrgTrap(std::function<void()> closeAll) : closeAll_(std::move(closeAll)) {}

  // Returns to retry the failed operation, or throws platform::ProgramEnd{1}.
  void onError(int errorNumber) override;

  // The error numbers [C]ontinue is offered for: 24, 25, 27, 57, 68 and 71.
  static bool isDeviceError(int errorNumber);

 private:
  [[noreturn]] void endProgram();
  std::function<void()> closeAll_;
  bool active_ = false;  // an error inside the trap ends the program at once
};

}  // namespace tav
