// A library loaded the first time a feature needs it, not when the program starts.
//
// Linking the network libraries (libcups, libcurl, libxml2 and all they pull in, some sixty
// shared objects) into both programs made every start pay for loading and relocating them,
// about 23 M instructions, though most runs never print to an IPP printer or sync. A feature
// that needs one asks for it here; the library is opened once and stays for the run.
//
// The functions are found by their names into pointers of the header's own types
// (decltype(&::name)), so a call through them is checked by the compiler as a direct call.
//
// It has a floor of its own, below the platform and the printer emulation both: the emulation
// opens cairo and fontconfig through it and may not include the platform above it.
#pragma once

#include <string>

namespace platform {

class SharedLibrary {
 public:
  // soname: "libcurl.so.4"; package: the Debian package it comes with ("libcurl4"), named in
  // every reason it fails with, since a missing library and one too old to have a function
  // are mended the same way. Nothing is opened yet.
  explicit SharedLibrary(const char* soname, const char* package = nullptr)
      : soname_(soname), package_(package) {}

  // Opens the library when it is not open yet: false, with why set ("libcurl.so.4: cannot
  // open shared object file ... (it comes with the package libcurl4)"), when it cannot be.
  bool open(std::string& why);

  // The address of a function (or variable) of the open library, or nullptr; why names the
  // missing symbol.
  void* symbol(const char* name, std::string& why) const;

  // Binds f to the library's function of that name: false with why set when there is none.
  template <class F>
  bool bind(F& f, const char* name, std::string& why) const {
    f = reinterpret_cast<F>(symbol(name, why));
    return f != nullptr;
  }

 private:
  std::string failed(std::string why) const;  // why, with the package named

  const char* soname_;
  const char* package_;
  void* handle_ = nullptr;
};

}  // namespace platform
