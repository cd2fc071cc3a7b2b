// Binding libcurl at the first request (see curl_library.h).
#include "tav/carddav/curl_library.h"

#include "platform/loader/shared_library.h"
#include "tav/carddav/loaded_once.h"

namespace carddav {

// Fills the caller's table of function pointers and returns an empty string on success, otherwise
// the reason for the failure. After a failure the table may be only partly filled, so none of its
// pointers should be called.
std::string loadCurlLibrary(const char* soname, CurlLibrary& into) {
  // Never closed: its handles and its global state live as long as the program.
  platform::SharedLibrary library(soname, "libcurl4");
  std::string why;
  // The && chain opens the library before looking up any symbol and stops at the first step that
  // fails, so why is left with that step's reason.
  const bool bound =
      library.open(why) && library.bind(into.easy_cleanup, "curl_easy_cleanup", why) &&
      library.bind(into.easy_getinfo, "curl_easy_getinfo", why) &&
      library.bind(into.easy_init, "curl_easy_init", why) &&
      library.bind(into.easy_perform, "curl_easy_perform", why) &&
      library.bind(into.easy_setopt, "curl_easy_setopt", why) &&
      library.bind(into.easy_strerror, "curl_easy_strerror", why) &&
      library.bind(into.global_init, "curl_global_init", why) &&
      library.bind(into.multi_add_handle, "curl_multi_add_handle", why) &&
      library.bind(into.multi_cleanup, "curl_multi_cleanup", why) &&
      library.bind(into.multi_info_read, "curl_multi_info_read", why) &&
      library.bind(into.multi_init, "curl_multi_init", why) &&
      library.bind(into.multi_perform, "curl_multi_perform", why) &&
      library.bind(into.multi_poll, "curl_multi_poll", why) &&
      library.bind(into.multi_remove_handle, "curl_multi_remove_handle", why) &&
      library.bind(into.multi_setopt, "curl_multi_setopt", why) &&
      library.bind(into.slist_append, "curl_slist_append", why) &&
      library.bind(into.slist_free_all, "curl_slist_free_all", why);
  if (!bound) return why;
  // Runs only once every symbol is bound, since it calls through the table itself; libcurl wants
  // its global set-up done before other calls.
  if (into.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
    return std::string(soname) + ": could not be initialised";
  }
  return "";
}

// The soname carries libcurl's ABI number, 4, so the runtime library is enough without the
// development link libcurl.so.
const CurlLibrary& curlLibrary() { return loadedOnce<CurlLibrary, loadCurlLibrary>("libcurl.so.4"); }

}  // namespace carddav
