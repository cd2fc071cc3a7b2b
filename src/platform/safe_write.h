// Replacing a whole file so that a failure at any moment leaves either the old file or the new
// one, never a half-written mixture: the bytes go to a new file beside the old one, are forced
// to disk, and the new file is then renamed over the old one (the form-file save needs this).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Writes bytes as the whole content of a host file. Returns 0 or a DOS error number (61 disk
// full, 70 permission denied, 75 path/file access error when the name is a directory ...);
// on failure the old file is untouched and no temporary file is left behind. A replaced
// file keeps its permission bits; a symbolic link in its place is replaced by the file, not
// written through.
int replaceHostFile(const std::string& hostPath, std::string_view bytes);

// The same for a DOS name through the machine's file system, with failures through its
// error trap ("continue" starts the replacement again from the beginning).
void replaceFile(const std::string& dosName, std::string_view bytes);

// What tells a file apart from the same name written again by someone else: where it is,
// which file it is, its length and when it was last written.
struct FileStamp {
  std::string hostPath;
  std::uint64_t device = 0, inode = 0, size = 0;
  std::int64_t modifiedNs = 0;

  bool operator==(const FileStamp&) const = default;
};

// The stamp of the file a DOS name names now, or nothing when there is none.
std::optional<FileStamp> fileStamp(const std::string& dosName);

}  // namespace platform
