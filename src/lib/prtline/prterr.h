// PRTERR, the printer-error trap of the print-line module: the list program's error trap while
// LASERLN sends a line. A device error (the printer off, out of paper, not answering) asks on
// row 25 whether to go on; [C]ontinue sends the interrupted output again, [Q]uit ends the
// program. Any other error ends the program after a message and a key.
//
// Under the device-error prompt, on row 24, the trap names the destination and the system's
// reason ("LPT1 = /nonexistent/dir/out.prn: No such file or directory"); the row is put back
// when the user goes on. PrinterProblemTrap gives any other trap that line for a scope.
#pragma once

#include <cstdint>
#include <string>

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

inline constexpr int kProblemRow = 24;

// "LPT1 = destination": where LPT1 goes, ZOR_PRINTER's destination or the default LPT1.PRN.
std::string printerDestinationLine();
// "LPT1 = destination: reason", cut to the screen's width; "" when LPT1 reports no problem.
std::string printerProblemLine();

// Shows printerProblemLine() on a row for a scope (nothing when there is none) and puts the
// row's cells back when the scope ends.
class PrinterProblemShown {
 public:
  explicit PrinterProblemShown(int row = kProblemRow);
  ~PrinterProblemShown();
  PrinterProblemShown(const PrinterProblemShown&) = delete;
  PrinterProblemShown& operator=(const PrinterProblemShown&) = delete;

 private:
  int row_;
  bool shown_ = false;
  std::int16_t saved_[80] = {};
};

// The trap that was current when it was made, with the problem line shown under its prompt
// while LPT1 reports a problem.
class PrinterProblemTrap final : public platform::ErrorTrap {
 public:
  explicit PrinterProblemTrap(platform::ErrorTrap* next) : next_(next) {}
  void onError(int errorNumber) override;

 private:
  platform::ErrorTrap* next_;
};

}  // namespace prtline
