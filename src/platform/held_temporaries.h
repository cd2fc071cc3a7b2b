// Temporary files that an end signal (SIGTERM, SIGHUP, SIGINT) removes before the program
// dies of it: a PDF half written under a hidden name beside its destination would otherwise
// stay there, megabytes of it, for every print that was stopped. kill -9 cannot be caught;
// the next print into the folder removes what such a run left (safe_write.h's rule).
#pragma once

#include <string>

namespace platform {

// Notes a temporary file to remove at an end signal; the slot to release, or -1 when none
// is free (the file is then left to the next print's clean-up). The first call installs
// the handlers, for the signals whose disposition is still the default: a program that
// handles them itself (the curses terminal's guard) calls removeHeldTemporaries() instead.
int holdTemporary(const std::string& path);
// The file is renamed or removed: an end signal leaves its name alone from now on.
void releaseTemporary(int slot);
// Unlinks every held file: async-signal-safe, and a no-op in a child of the process.
void removeHeldTemporaries();

}  // namespace platform
