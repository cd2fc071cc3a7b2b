// The designer's run-time error trap, installed for the whole run. Device and disk errors let
// the user fix the device and retry ([C]ontinue) or end the program ([Q]uit); file-name and
// path errors and every other error end the program after a message and a key.
#pragma once

#include "platform/error_trap.h"

namespace teb {

class DesignerTrap final : public platform::ErrorTrap {
 public:
  // Returns to retry the failed operation, or throws platform::ProgramEnd{1}.
  void onError(int errorNumber) override;

  // The error numbers the [C]ontinue prompt is offered for.
  static bool isDeviceError(int errorNumber);
  // The file errors that end the program with the path message first.
  static bool isFileError(int errorNumber);

 private:
  [[noreturn]] void endProgram(int errorNumber);
  bool active_ = false;  // an error inside the trap ends the program
};

}  // namespace teb
