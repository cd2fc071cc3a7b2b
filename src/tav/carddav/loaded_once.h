// A library's functions bound once for the run, the first time they are asked for: a sync
// makes thousands of calls, and only the first should pay for opening the library. A library
// that could not be loaded stays refused, with the same reason, for the rest of the run.
#pragma once

#include <string>

#include "tav/carddav/address_book.h"

namespace carddav {

// load: opens soname and binds Functions, returning "" or why not.
template <class Functions, std::string (*load)(const char*, Functions&)>
const Functions& loadedOnce(const char* soname) {
  struct Loaded {
    Functions functions;
    std::string why;
  };
  static const Loaded loaded = [soname] {
    Loaded l;
    l.why = load(soname, l.functions);
    return l;
  }();
  if (!loaded.why.empty()) throw DavError(0, loaded.why);
  return loaded.functions;
}

}  // namespace carddav
