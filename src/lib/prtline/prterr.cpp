// PRTERR: the two tones, the device-error prompt with its retry, the end of the program.
#include "lib/prtline/prterr.h"

#include "lib/screen/trap_prompt.h"
#include "lib/screen/number_text.h"
#include "lib/screen/screen.h"
#include "platform/machine.h"

namespace prtline {
namespace {

constexpr int kMessageRow = 25;
constexpr int kMessageAttr = 112;

// The errors a user can fix at the printer or the drive.
bool isDeviceError(int e) {
  using namespace platform::doserr;
  return e == kDeviceTimeout || e == kDeviceFault || e == kOutOfPaper || e == kDeviceIO ||
         e == kDeviceUnavailable || e == kDiskNotReady;
}

[[noreturn]] void endProgram() {
  screen::FILLBOX(1, 1, platform::kScreenRows, platform::kScreenCols, 7, ' ');
  platform::machine().video().cursor().row = 1;
  platform::machine().video().cursor().col = 1;
  throw platform::ProgramEnd{1};
}

}  // namespace

void PRTERR(int errorNumber) {
  platform::Machine& m = platform::machine();
  screen::trapAlarm();
  const platform::Cursor noted = m.video().cursor();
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
  m.getKey();
  endProgram();
}

}  // namespace prtline
