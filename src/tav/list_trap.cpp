// The list program's error trap: the two low tones, the message on the message line, retry or
// the end of the program.
#include "tav/list_trap.h"

#include <string>

#include "lib/screen/trap_prompt.h"
#include "platform/machine.h"
#include "tav/list/list_colours.h"
#include "tav/tavsubs/tavsubs.h"

namespace tav {

namespace {

namespace de = platform::doserr;

// Too many files shares the full disk's message and, like it, offers no retry.
bool isDiskFull(int n) { return n == de::kDiskFull || n == de::kTooManyFiles; }

bool isFileError(int n) {
  return n == de::kFileNotFound || n == de::kBadFileName || n == de::kPathFileAccess ||
         n == de::kPathNotFound;
}

}  // namespace

// Only these errors let the user continue; any other number ends the program.
bool ListTrap::isRetryable(int n) {
  switch (n) {
    case de::kDeviceTimeout:
    case de::kDeviceFault:
    case de::kOutOfPaper:
    case de::kDeviceIO:
    case de::kDeviceUnavailable:
    case de::kDiskMedia:
    case de::kPermissionDenied:
    case de::kDiskNotReady: return true;
    default: return false;
  }
}

// Returns only when the user chose to continue; every other path throws ProgramEnd.
void ListTrap::onError(int errorNumber) {
  // An error raised while an earlier one is still being handled ends the program at once, without
  // a second prompt.
  if (active_) throw platform::ProgramEnd{1};
  const platform::TrapBusy busy(active_);
  platform::Machine& machine = platform::machine();
  screen::trapAlarm();
  const platform::Cursor cursor = machine.video().cursor();

  if (isRetryable(errorNumber)) {
    const bool disk = errorNumber == de::kPermissionDenied || errorNumber == de::kDiskNotReady;
    std::string text = "\xB3 Error: " + std::to_string(errorNumber) +
                       (disk ? " Disk not ready. " : " (Printer/Disk). ") +
                       "Check it out.  Press: [C]ontinue or [Q]uit TAV";
    // The added blanks overwrite the rest of the message line, and the cut keeps the text within
    // it: a two-digit printer error gives 74 characters, 114 with the blanks, before the cut.
    text = (text + std::string(40, ' ')).substr(0, platform::kScreenCols);
    STATUSMSG(text);
    if (screen::waitForContinue()) {
      machine.video().cursor() = cursor;
      return;
    }
  } else if (isDiskFull(errorNumber)) {
    STATUSMSG("Disk Error (Full or Too Many Files/Directory Entries).");
    machine.getKey();
  } else if (isFileError(errorNumber)) {
    STATUSMSG("FILE Error.  Path error or can't find file.  Press a key. . .");
    machine.getKey();
  }
  // Reached after Quit, after either file message, and directly for a number in none of the
  // groups.
  endProgram(errorNumber);
}

void ListTrap::endProgram(int errorNumber) {
  platform::Machine& machine = platform::machine();
  STATUSMSG("Error " + std::to_string(errorNumber) +
            ".  Can't continue.  Press any key to Exit TAV to DOS");
  machine.getKey();
  // closeAll_ may be unset. It runs while onError is still active, so a trapped error during
  // closing ends the program instead of asking again.
  if (closeAll_) closeAll_();
  machine.video().clear(static_cast<std::uint8_t>(colours_.NORMATTR()));
  throw platform::ProgramEnd{1};
}

}  // namespace tav
