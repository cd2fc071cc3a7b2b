// libcups opened at its first use and its functions bound by name.
#include "platform/cups_library.h"

#include "platform/loader/shared_library.h"

namespace platform {

std::optional<CupsLibrary> openCupsLibrary(const char* soname, std::string& why) {
  // Never closed: libcups keeps its settings and connections' state for the run.
  SharedLibrary library(soname, "libcups2");
  CupsLibrary c{};
  // Each field is bound to the function of its own name, so no two can be swapped.
#define ZOR_BIND(f) library.bind(c.f, #f, why)
  const bool bound =
      library.open(why) && ZOR_BIND(cupsDoIORequest) && ZOR_BIND(cupsDoRequest) &&
      ZOR_BIND(cupsEncryption) && ZOR_BIND(cupsLastError) && ZOR_BIND(cupsLastErrorString) &&
      ZOR_BIND(cupsServer) && ZOR_BIND(cupsSetServer) && ZOR_BIND(cupsUser) &&
      ZOR_BIND(httpAssembleURI) && ZOR_BIND(httpAssembleURIf) && ZOR_BIND(httpClose) &&
      ZOR_BIND(httpConnect2) && ZOR_BIND(httpSetTimeout) && ZOR_BIND(ippAddInteger) &&
      ZOR_BIND(ippAddString) && ZOR_BIND(ippAddStrings) && ZOR_BIND(ippDelete) &&
      ZOR_BIND(ippErrorString) && ZOR_BIND(ippFindAttribute) && ZOR_BIND(ippGetBoolean) &&
      ZOR_BIND(ippGetCount) && ZOR_BIND(ippGetInteger) && ZOR_BIND(ippGetStatusCode) &&
      ZOR_BIND(ippGetString) && ZOR_BIND(ippGetValueTag) && ZOR_BIND(ippNewRequest) &&
      ZOR_BIND(ippPort);
#undef ZOR_BIND
  if (!bound) return std::nullopt;
  return c;
}

const CupsLibrary* cupsLibrary(std::string& why) {
  static std::string whyNot;
  static const std::optional<CupsLibrary> library = openCupsLibrary("libcups.so.2", whyNot);
  if (!library) {
    why = whyNot;
    return nullptr;
  }
  return &*library;
}

}  // namespace platform
