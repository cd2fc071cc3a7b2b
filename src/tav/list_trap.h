// The list program's run-time error trap, installed for the whole run. Device and disk errors
// let the user fix the device and retry ([C]ontinue) or end the program ([Q]uit); a full disk,
// file-name and path errors and every other error end the program after their message and
// a key.
#pragma once

#include <functional>

#include "platform/error_trap.h"
#include "tav/list/list_colours.h"

namespace tav {

class ListTrap final : public platform::ErrorTrap {
 public:
  // colours: the program's colour set, which the screen is cleared in at the end; closeAll
  // closes the list's files before the program ends.
  ListTrap(const ListColours& colours, std::function<void()> closeAll)
      : colours_(colours), closeAll_(std::move(closeAll)) {}

  // Returns to retry the failed operation, or throws platform::ProgramEnd{1}.
  void onError(int errorNumber) override;

  // The error numbers [C]ontinue is offered for.
  static bool isRetryable(int errorNumber);

 private:
  [[noreturn]] void endProgram(int errorNumber);
  const ListColours& colours_;
  std::function<void()> closeAll_;
  bool active_ = false;  // an error inside the trap ends the program at once
};

}  // namespace tav
