// Binding libxml2 at the first answer read (see xml_library.h).
#include "tav/carddav/xml_library.h"

#include "platform/loader/shared_library.h"
#include "tav/carddav/loaded_once.h"

namespace carddav {

std::string loadXmlLibrary(const char* soname, XmlLibrary& into) {
  // Never closed: the parser's global state lives as long as the program.
  platform::SharedLibrary library(soname, "libxml2");
  std::string why;
  bool bound = library.open(why) &&
               library.bind(into.ctxtGetLastError, "xmlCtxtGetLastError", why) &&
               library.bind(into.ctxtReadMemory, "xmlCtxtReadMemory", why) &&
               library.bind(into.docGetRootElement, "xmlDocGetRootElement", why) &&
               library.bind(into.freeDoc, "xmlFreeDoc", why) &&
               library.bind(into.freeParserCtxt, "xmlFreeParserCtxt", why) &&
               library.bind(into.initParser, "xmlInitParser", why) &&
               library.bind(into.newParserCtxt, "xmlNewParserCtxt", why) &&
               library.bind(into.nodeGetContent, "xmlNodeGetContent", why);
  if (bound) {
    // xmlFree is a variable holding the library's deallocator, not a function: its address is
    // what the symbol gives, the function is read through it.
    const auto* variable = static_cast<const xmlFreeFunc*>(library.symbol("xmlFree", why));
    bound = variable != nullptr;
    if (bound) into.free = *variable;
  }
  if (!bound) return why;
  into.initParser();
  return "";
}

const XmlLibrary& xmlLibrary() { return loadedOnce<XmlLibrary, loadXmlLibrary>("libxml2.so.2"); }

}  // namespace carddav
