// Changes to whole host files that a list's crash safety builds on: renaming one file over
// another, cutting a file back to a length, removing a file, each made durable (the file or
// its directory forced to disk) before it returns. Each returns 0 or a DOS error number and
// asks the write-fault seam first, like every other write.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// rename(from, to) and the directory synced: to is either the old file or the new one.
int renameHostFile(const std::string& from, const std::string& to);
// The file cut back to length bytes, and synced.
int truncateHostFile(const std::string& path, std::uint64_t length);
// The file removed (a missing one is no error) and the directory synced.
int removeHostFile(const std::string& path);
// The directory part of a host path ("." for a bare name).
std::string hostDirectoryOf(const std::string& path);
// The name part of a host path: what follows its last "/" (all of a bare name).
std::string hostNameOf(const std::string& path);
// fsync of a directory, so that a rename or removal in it is on disk; errors are ignored
// (some file systems refuse it and keep their directories safe anyway).
void syncHostDirectory(const std::string& dir);

}  // namespace platform
