// libxml2, opened the first time an answer is read rather than linked, for the same reason as
// libcurl (curl_library.h): a start of the list program should not pay for what only a sync
// uses. One pointer per function the reading calls, typed by the library's own header.
#pragma once

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <string>

namespace carddav {

struct XmlLibrary {
  decltype(&::xmlCtxtGetLastError) ctxtGetLastError = nullptr;
  decltype(&::xmlCtxtReadMemory) ctxtReadMemory = nullptr;
  decltype(&::xmlDocGetRootElement) docGetRootElement = nullptr;
  xmlFreeFunc free = nullptr;  // the library's deallocator, read through its variable xmlFree
  decltype(&::xmlFreeDoc) freeDoc = nullptr;
  decltype(&::xmlFreeParserCtxt) freeParserCtxt = nullptr;
  decltype(&::xmlInitParser) initParser = nullptr;
  decltype(&::xmlNewParserCtxt) newParserCtxt = nullptr;
  decltype(&::xmlNodeGetContent) nodeGetContent = nullptr;
};

// Opens soname, binds every function and initialises the parser: "" when done, else why not,
// naming the library and the package it comes with. The library stays open for the run.
std::string loadXmlLibrary(const char* soname, XmlLibrary& into);

// libxml2.so.2, loaded once for the run: DavError(0, why) when it cannot be.
const XmlLibrary& xmlLibrary();

}  // namespace carddav
