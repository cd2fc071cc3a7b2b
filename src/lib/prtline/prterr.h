// PRTERR, the printer-error trap of the print-line module: the list program's error trap while
// LASERLN sends a line. A device error (the printer off, out of paper, not answering) asks on
// row 25 whether to go on; [C]ontinue sends the interrupted output again, [Q]uit ends the
// program. Any other error ends the program after a message and a key.
#pragma once

#include "platform/error_trap.h"

namespace prtline {

// The device-error prompt and the message for every other error, on row 25 in attribute 112.
inline constexpr const char* kDeviceErrorPrompt =
    "Device (Printer/Disk) Error.  Check it out, then press: [C]ontinue or [Q]uit CT";
inline constexpr const char* kCannotContinue = "  Can't continue.  Press any key to Exit CT to DOS";

// The trap's work for one error: returns to retry the failed output, or throws
// platform::ProgramEnd after clearing the screen (the program closes its files as it ends).
void PRTERR(int errorNumber);

class PrinterErrorTrap final : public platform::ErrorTrap {
 public:
  void onError(int errorNumber) override { PRTERR(errorNumber); }
};

}  // namespace prtline
