// The designer's error trap: the two low tones, the prompt on row 25, retry or the end.
#include "teb/designer_trap.h"


#include "lib/form/display_colours.h"
#include "lib/screen/trap_prompt.h"
#include "lib/screen/number_text.h"
#include "lib/screen/screen.h"
#include "platform/machine.h"

namespace teb {

namespace {

namespace de = platform::doserr;

// Row 25 in the message attribute, the text padded with blanks to the whole row.
void showOnRow25(std::string text) {
  // resize also cuts a text longer than the row, so the message always fills exactly one row and
  // covers whatever stood there.
  text.resize(platform::kScreenCols, ' ');
  screen::WRITEAT(25, 1, form::kMessageAttr, text);
}

std::string errorNumberText(int errorNumber) {
  return screen::numberText(errorNumber, screen::Precision::Single);
}

}  // namespace

// These errors can be retried: onError() offers Continue for them and for no others.
bool DesignerTrap::isDeviceError(int n) {
  switch (n) {
    case de::kDeviceTimeout:
    case de::kDeviceFault:
    case de::kOutOfPaper:
    case de::kDeviceIO:
    case de::kDiskFull:
    case de::kTooManyFiles:
    case de::kDeviceUnavailable:
    case de::kPermissionDenied:
    case de::kDiskNotReady:
    case de::kDiskMedia: return true;
    default: return false;
  }
}

bool DesignerTrap::isFileError(int n) {
  return n == de::kFileNotFound || n == de::kBadFileName || n == de::kPathFileAccess ||
         n == de::kPathNotFound;
}

// Returns only when the user chooses Continue after a device error; every other path throws
// ProgramEnd.
void DesignerTrap::onError(int errorNumber) {
  // An error raised while an earlier one is still being handled ends the program at once, without
  // a second prompt.
  if (active_) throw platform::ProgramEnd{1};
  const platform::TrapBusy busy(active_);
  platform::Machine& machine = platform::machine();
  screen::trapAlarm();
  // Taken before the prompt is shown, so that Continue can put the cursor back where the
  // interrupted work had it.
  const platform::Cursor cursor = machine.video().cursor();

  if (isDeviceError(errorNumber)) {
    const bool disk = errorNumber == de::kPermissionDenied || errorNumber == de::kDiskNotReady;
    // The literal is split after \xB3 because E is a hex digit and would otherwise be read as part
    // of the escape; the F of the file message below needs the same.
    showOnRow25("\xB3" "Error:" + errorNumberText(errorNumber) +
                (disk ? " (Disk not ready)." : " (Printer/Disk).") +
                "  Check it out.  Press: [C]ontinue or [Q]uit TEB");
    if (screen::waitForContinue()) {
      machine.video().cursor() = cursor;
      return;
    }
  } else if (isFileError(errorNumber)) {
    showOnRow25("\xB3" "FILE Error.  Path error or can't find file.  Can't continue; press a key. . .");
    // Holds the file message until a key is pressed, since endProgram() writes its own text over
    // the same row and waits again.
    machine.getKey();
  }
  // Reached after Quit, after a file error, and directly for a number in neither group.
  endProgram(errorNumber);
}

void DesignerTrap::endProgram(int errorNumber) {
  platform::Machine& machine = platform::machine();
  showOnRow25("\xB3 Error" + errorNumberText(errorNumber) +
              ".  Can't continue.  Press any key to Exit to DOS");
  machine.getKey();
  machine.video().clear(form::kPlainAttr);
  machine.video().cursor() = platform::Cursor{};
  throw platform::ProgramEnd{1};
}

}  // namespace teb
