// The host path of a list's DOS file name, for the parts that work on whole files outside
// the error trap (locks, the change record, the check, the command-line commands): through
// the machine's file system when there is a machine, else through the drives the
// environment sets (as the command-line commands run without one); and a host file read
// whole, with the reason when it cannot be.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tav {

// 0 or a DOS error number (64 bad file name, 71 disk not ready, 76 path not found).
int hostPathOf(const std::string& dosName, std::string& host);

// More than a list's data file (32,767 records of 400 bytes) or index (32,768 nodes) can hold.
constexpr std::size_t kLongestListFile = std::size_t{64} << 20;

// A regular host file whole, at most limit bytes, without waiting on a FIFO or a device;
// false with why ("is a directory", "not a regular file", "No such file or directory").
bool readHostFile(const std::string& path, std::string& bytes, std::string& why,
                  std::size_t limit = SIZE_MAX);

}  // namespace tav

namespace tav {

// Through the machine's error trap (a retry runs the step again): a list file renamed over
// another, a list file removed (a missing one is no error), a list file cut back to a length.
// DOS names.
void renameListFile(const std::string& fromDosName, const std::string& toDosName);
void removeListFile(const std::string& dosName);
void truncateListFile(const std::string& dosName, std::uint64_t length);
// A list file at a fixed name (the re-creation's copy of the index) written fresh: what is at
// the name removed (a link never followed), the file created O_CREAT|O_EXCL|O_NOFOLLOW,
// written and forced to disk. The name is durable once the rename that follows syncs the
// directory.
void writeFreshListFile(const std::string& dosName, const std::string& bytes);
// A list file (closed) read whole.
std::vector<std::uint8_t> readListFile(const std::string& dosName);

}  // namespace tav
