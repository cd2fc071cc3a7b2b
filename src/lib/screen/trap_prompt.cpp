// The traps' alarm and their continue-or-quit key.
#include "lib/screen/trap_prompt.h"

#include "platform/machine.h"
#include "platform/text/ascii_case.h"

namespace screen {

void trapAlarm() {
  platform::Machine& machine = platform::machine();
  machine.tone(250, 2);
  machine.tone(150, 2);
}

// There is no timeout or default answer: Enter and Esc just loop to the next getKey, so the caller
// stays blocked until C or Q arrives.
bool waitForContinue() {
  for (;;) {
    const platform::Key key = platform::machine().getKey();
    // Extended keys are dropped before ch is read, so only plain character keys reach the
    // comparisons.
    if (key.isExtended()) continue;
    const char c = platform::upperAscii(static_cast<char>(key.ch));
    if (c == 'C') return true;
    if (c == 'Q') return false;
  }
}

}  // namespace screen
