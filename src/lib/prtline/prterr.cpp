// PRTERR: the two tones, the device-error prompt with its retry, the end of the program.
#include "lib/prtline/prterr.h"

#include "lib/screen/trap_prompt.h"
#include "lib/screen/number_text.h"
#include "lib/screen/screen.h"
#include "platform/machine.h"

namespace prtline {
namespace {

// Handles a failed printer output by telling the user and choosing between two outcomes: a normal
// return means the output is tried again, a thrown ProgramEnd means the program stops. PRTERR asks
// on the bottom row, while a PrinterProblemShown object holds the reason line above it for as long
// as the handler runs. PrinterProblemTrap adds the same line around another trap and leaves the
// decision to that trap.
constexpr int kMessageRow = 25;
constexpr int kMessageAttr = 112;

[[noreturn]] void endProgram() {
  screen::FILLBOX(1, 1, platform::kScreenRows, platform::kScreenCols, 7, ' ');
  platform::machine().video().cursor().row = 1;
  platform::machine().video().cursor().col = 1;
  throw platform::ProgramEnd{1};
}

// The errors a user can fix at the printer or the drive.
bool isDeviceError(int e) {
  using namespace platform::doserr;
  return e == kDeviceTimeout || e == kDeviceFault || e == kOutOfPaper || e == kDeviceIO ||
         e == kDeviceUnavailable || e == kDiskNotReady;
}

}  // namespace

std::string printerDestinationLine() {
  const std::string& destination = platform::machine().printer().destination();
  return "LPT1 = " + platform::printerFileOf(destination);
}

std::string printerProblemLine() {
  const platform::PrinterPort& port = platform::machine().printer();
  if (port.problem().empty()) return "";
  std::string line = printerDestinationLine() + ": " + port.problem();
  if (line.size() > static_cast<std::size_t>(platform::kScreenCols)) {
    line.resize(platform::kScreenCols);
  }
  return line;
}

PrinterProblemShown::PrinterProblemShown(int row) : row_(row) {
  const std::string line = printerProblemLine();
  if (line.empty()) return;
  // The cells must be saved before WRITEAT changes them, or the destructor would put the message
  // itself back.
  screen::SAVESCRN(row_, 1, row_, platform::kScreenCols, saved_);
  std::string padded = line;
  // Blanks up to the full width cover whatever text the row held to the right of a short message.
  padded.resize(platform::kScreenCols, ' ');
  screen::WRITEAT(row_, 1, kMessageAttr, padded);
  // Set only once saved_ is filled; without a message the destructor must not write its zeros to
  // the screen.
  shown_ = true;
}

PrinterProblemShown::~PrinterProblemShown() {
  if (shown_) screen::RESTSCRN(row_, 1, row_, platform::kScreenCols, saved_);
}

void PrinterProblemTrap::onError(int errorNumber) {
  // With no trap to pass the error to, nobody could decide on a retry, so the program ends.
  if (next_ == nullptr) throw platform::ProgramEnd{1};
  const PrinterProblemShown shown;
  next_->onError(errorNumber);
}

void PRTERR(int errorNumber) {
  platform::Machine& m = platform::machine();
  screen::trapAlarm();
  // A copy, not a reference, so it still has the old position after the prompt.
  const platform::Cursor noted = m.video().cursor();
  const PrinterProblemShown shown;
  if (isDeviceError(errorNumber)) {
    screen::WRITEAT(kMessageRow, 1, kMessageAttr, kDeviceErrorPrompt);
    if (screen::waitForContinue()) {
      m.video().cursor().row = noted.row;
      m.video().cursor().col = noted.col;
      return;
    }
    endProgram();
  }
  screen::WRITEAT(
      kMessageRow, 1, kMessageAttr,
      "Error" + screen::numberText(errorNumber, screen::Precision::Single) + kCannotContinue);
  // Waits for a key so that the message can be read before endProgram clears the screen.
  m.getKey();
  endProgram();
}

}  // namespace prtline
