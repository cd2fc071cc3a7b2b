// libcups, opened the first time an IPP printer or CUPS queue is used.
//
// Linked, libcups and the thirty shared objects it pulls in cost every start of either program
// millions of instructions, though most runs never print to an IPP printer: the programs do
// not link it, and the IPP destination (printer_ipp.h) asks for it here when it first
// speaks to its printer. Each function the destination calls is a pointer of the header's own
// type, named as the function, so a call through it is checked as a direct call would be.
#pragma once

#include <cups/cups.h>

#include <optional>
#include <string>

namespace platform {

struct CupsLibrary {
  decltype(&::cupsDoIORequest) cupsDoIORequest;
  decltype(&::cupsDoRequest) cupsDoRequest;
  decltype(&::cupsEncryption) cupsEncryption;
  decltype(&::cupsLastError) cupsLastError;
  decltype(&::cupsLastErrorString) cupsLastErrorString;
  decltype(&::cupsServer) cupsServer;
  decltype(&::cupsSetServer) cupsSetServer;
  decltype(&::cupsUser) cupsUser;
  decltype(&::httpAssembleURI) httpAssembleURI;
  decltype(&::httpAssembleURIf) httpAssembleURIf;
  decltype(&::httpClose) httpClose;
  decltype(&::httpConnect2) httpConnect2;
  decltype(&::httpSetTimeout) httpSetTimeout;
  decltype(&::ippAddInteger) ippAddInteger;
  decltype(&::ippAddString) ippAddString;
  decltype(&::ippAddStrings) ippAddStrings;
  decltype(&::ippDelete) ippDelete;
  decltype(&::ippErrorString) ippErrorString;
  decltype(&::ippFindAttribute) ippFindAttribute;
  decltype(&::ippGetBoolean) ippGetBoolean;
  decltype(&::ippGetCount) ippGetCount;
  decltype(&::ippGetInteger) ippGetInteger;
  decltype(&::ippGetStatusCode) ippGetStatusCode;
  decltype(&::ippGetString) ippGetString;
  decltype(&::ippGetValueTag) ippGetValueTag;
  decltype(&::ippNewRequest) ippNewRequest;
  decltype(&::ippPort) ippPort;
};

// How a destination comes by the library: the library, or nullptr with why set.
using CupsOpener = const CupsLibrary* (*)(std::string& why);

// libcups.so.2, opened and bound on the first call and kept for the run (later calls give
// the same library, or the same why).
const CupsLibrary* cupsLibrary(std::string& why);

// The library of that soname opened and bound now: nothing, with why ("libcups.so.2: cannot
// open shared object file: No such file or directory (it comes with the package libcups2)"),
// when it cannot be opened or lacks one of the functions.
std::optional<CupsLibrary> openCupsLibrary(const char* soname, std::string& why);

}  // namespace platform
