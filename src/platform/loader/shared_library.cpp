/*
 * Loads a shared object on demand with dlopen and looks up its symbols with dlsym, writing the
 * reason into why when either fails. symbol() does not open the library itself, so open() must
 * have succeeded first.
 */
#include "platform/loader/shared_library.h"

#include <dlfcn.h>

namespace platform {

bool SharedLibrary::open(std::string& why) {
  // A failed open leaves handle_ null, so a later call tries again.
  if (handle_ != nullptr) return true;
  // RTLD_NOW: a library that lacks a function fails here, not in the middle of a job.
  handle_ = ::dlopen(soname_, RTLD_NOW | RTLD_LOCAL);
  if (handle_ == nullptr) {
    const char* error = ::dlerror();
    why = failed(error != nullptr ? error : std::string(soname_) + ": cannot be loaded");
    return false;
  }
  return true;
}

void* SharedLibrary::symbol(const char* name, std::string& why) const {
  if (handle_ == nullptr) {
    why = failed(std::string(soname_) + ": not loaded");
    return nullptr;
  }
  void* address = ::dlsym(handle_, name);
  if (address == nullptr) why = failed(std::string(soname_) + ": has no " + name);
  return address;
}

std::string SharedLibrary::failed(std::string why) const {
  if (package_ != nullptr) why += std::string(" (it comes with the package ") + package_ + ")";
  return why;
}

}  // namespace platform
