// PRNSTAT and VIDTYPE: the printer's status byte and the display kind.
#include "lib/screen/devices.h"

#include "platform/machine.h"

namespace screen {

void PRNSTAT(int& printer) {
  printer = printer == 1 ? platform::machine().printer().status() : kNoPrinterStatus;
}

int VIDTYPE() { return platform::machine().vidType(); }

}  // namespace screen
