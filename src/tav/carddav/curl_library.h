// libcurl, opened the first time a request is made rather than linked: the library and the
// thirty-odd objects it pulls in cost every start of the list program some 15 M instructions,
// though most runs never sync. One pointer per function the client calls, typed as the
// library's header declares it, so a call through one is checked as a direct call would be.
//
// The fields lack the curl_ prefix: curl.h makes curl_easy_setopt and its kin type-checking
// macros under GCC, and a field of that name would expand. The setopt and getinfo pointers
// are varargs functions like the originals: pass long, pointers and curl_off_t as curl asks.
#pragma once

#include <curl/curl.h>

#include <string>

namespace carddav {

struct CurlLibrary {
  decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
  decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
  decltype(&::curl_easy_init) easy_init = nullptr;
  decltype(&::curl_easy_perform) easy_perform = nullptr;
  decltype(&::curl_easy_setopt) easy_setopt = nullptr;
  decltype(&::curl_easy_strerror) easy_strerror = nullptr;
  decltype(&::curl_global_init) global_init = nullptr;
  decltype(&::curl_multi_add_handle) multi_add_handle = nullptr;
  decltype(&::curl_multi_cleanup) multi_cleanup = nullptr;
  decltype(&::curl_multi_info_read) multi_info_read = nullptr;
  decltype(&::curl_multi_init) multi_init = nullptr;
  decltype(&::curl_multi_perform) multi_perform = nullptr;
  decltype(&::curl_multi_poll) multi_poll = nullptr;
  decltype(&::curl_multi_remove_handle) multi_remove_handle = nullptr;
  decltype(&::curl_multi_setopt) multi_setopt = nullptr;
  decltype(&::curl_slist_append) slist_append = nullptr;
  decltype(&::curl_slist_free_all) slist_free_all = nullptr;
};

// Opens soname, binds every function and initialises the library: "" when done, else why
// not, naming the library and the package it comes with. The library stays open for the run.
std::string loadCurlLibrary(const char* soname, CurlLibrary& into);

// libcurl.so.4, loaded once for the run: DavError(0, why) when it cannot be.
const CurlLibrary& curlLibrary();

}  // namespace carddav
