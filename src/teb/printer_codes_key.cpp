// The printer codes: PRNCODES loaded from "ZRK.CFG" in the current directory at start-up (when
// the file is there; else every code stays blank), and F7, the codes shown beside their font
// keys. F7 is not built yet: the key reaches showPrinterCodes and nothing more happens.
#include "lib/prtline/prn_codes.h"
#include "teb/designer.h"

namespace teb {

void Designer::loadPrinterCodes() {
  prtline::loadPrinterCodes("ZRK.CFG", printerCodes, prtline::Program::Designer);
}

void Designer::showPrinterCodes() {}

}  // namespace teb
