// MRGTRAP: the two tones, the device-error prompt with its retry, the end of the program.
#include "tav/mrgeform/mrg_trap.h"


#include "lib/prtline/prterr.h"
#include "lib/screen/trap_prompt.h"
#include "lib/screen/number_text.h"
#include "lib/screen/screen.h"
#include "platform/machine.h"
#include "tav/tavsubs/tavsubs.h"

namespace tav {

namespace {

namespace de = platform::doserr;

}  // namespace

bool MrgTrap::isDeviceError(int e) {
  return e == de::kDeviceTimeout || e == de::kDeviceFault || e == de::kOutOfPaper ||
         e == de::kDeviceIO || e == de::kDeviceUnavailable || e == de::kDiskNotReady;
}

// A device error returns to the caller when the user continues; an error of another kind, or one
// raised while the trap is already at work, ends in ProgramEnd.
void MrgTrap::onError(int errorNumber) {
  if (active_) {
    if (closeAll_) closeAll_();
    throw platform::ProgramEnd{1};
  }
  const platform::TrapBusy busy(active_);
  platform::Machine& machine = platform::machine();
  screen::trapAlarm();
  // A copy taken before STATUSMSG, so that after a continue the interrupted output goes on at its
  // old place.
  const platform::Cursor cursor = machine.video().cursor();
  if (isDeviceError(errorNumber)) {
    STATUSMSG(prtline::kDeviceErrorPrompt);
    // endProgram throws and does not return, so the cursor is put back only after a continue.
    if (!screen::waitForContinue()) endProgram();
    machine.video().cursor() = cursor;
    return;
  }
  STATUSMSG("Error" + screen::numberText(errorNumber, screen::Precision::Single) +
            prtline::kCannotContinue);
  machine.getKey();
  endProgram();
}

void MrgTrap::endProgram() {
  // The files are closed first, before the screen is cleared and the throw leaves the run.
  if (closeAll_) closeAll_();
  screen::FILLBOX(1, 1, platform::kScreenRows, platform::kScreenCols, 7, ' ');
  platform::machine().video().cursor().row = 1;
  platform::machine().video().cursor().col = 1;
  throw platform::ProgramEnd{1};
}

}  // namespace tav
