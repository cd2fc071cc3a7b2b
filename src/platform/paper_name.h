// The paper the printer emulation prints on (ZOR_PAPER, else the system's setting, else
// Letter), by name, for the parts above the platform that lay things out on a sheet (the
// label sheets given by their measures) without knowing the emulation.
#pragma once

#include <string>

namespace platform {

// "letter", "a4" or "legal".
std::string printerPaperName();

}  // namespace platform
