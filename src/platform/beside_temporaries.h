// The hidden temporary files that whole-file replacements (the form save, the PDF printer)
// write beside the file they replace, and the clean-up of those a killed program left.
#pragma once

#include <string>

namespace platform {

// A new, empty, write-only temporary file beside dir/name, hidden and named for this process
// (".NAME.<pid>-<n>.tmp"): 0 with tempPath and fd set, else a DOS error number (sysErr the
// errno of the failed open).
int createTemporary(const std::string& dir, const std::string& name, std::string& tempPath,
                    int& fd, int& sysErr);
// Removes the temporary files of dir that a killed program left: those whose process is gone
// and that were not written in the last minute (a folder shared over the network may hold
// another machine's, whose process id means nothing here).
void removeStaleTemporaries(const std::string& dir);

}  // namespace platform
