// Replacing both files of a name list so that a failure or a kill at any moment leaves the
// list as it was or as it is meant to become, never one file of each.
//
// The new files are written beside the old ones ("<data>.new", "<index>.new") and forced to
// disk. Then the intent file "<data>.replace" is written (to "<data>.replace.tmp", forced to
// disk, renamed): its presence is the moment the new list counts. The two new files are
// renamed over the old ones and the intent file removed, the directory forced to disk after
// each step. Whoever finds the list next (the commands, start-up, the check) calls
// finishInterruptedReplace: with an intent file present it renames what is left of the new
// files into place (the replacement is finished); without one it removes the new files (the
// replacement never happened).
//
// Intent file, text lines:
//   LINE  CONTENT
//   1     "zor list replace 1"
//   2     the new data file's size in bytes
//   3     the new index file's size in bytes
// An intent file that does not read so (it cannot be half-written: it appears by rename) is
// left alone and reported.
#pragma once

#include <memory>
#include <string>

namespace tav {

struct ListPaths {
  std::string data, index;        // host paths of the list's files
  std::string newData, newIndex;  // the new files beside them
  std::string intent;
};

// The host paths of a list named as at start-up (a DOS name, "Contacts" by default); false
// with why when the name does not resolve.
bool listPaths(const std::string& listName, ListPaths& paths, std::string& why);

// Every step that changes the disk, so that a test can fail any one of them. Each returns 0
// or an errno value.
class ReplaceDisk {
 public:
  virtual ~ReplaceDisk() = default;
  // The whole file written, forced to disk and closed (created or emptied first).
  virtual int writeFile(const std::string& path, const std::string& bytes) = 0;
  virtual int renameFile(const std::string& from, const std::string& to) = 0;
  // A missing file counts as removed.
  virtual int removeFile(const std::string& path) = 0;
  // The directory holding path forced to disk.
  virtual int syncDirectory(const std::string& path) = 0;
};

// The host file system.
std::unique_ptr<ReplaceDisk> hostDisk();

// Replaces both files; 0, or errno with why (the list is then as it was, unless the intent
// was already written: then it is the new list, and the next finish completes the renames).
int replaceList(const ListPaths& paths, const std::string& dataBytes,
                const std::string& indexBytes, ReplaceDisk& disk, std::string& why);

// What a finish found and did, for a caller that says it in its own words.
enum class ReplaceFound { Nothing, Undone, Finished, Failed };

// Finishes or undoes a replacement found half-done. message: what was done ("" when there was
// nothing to do). false when the list's files could not be put right (message says why).
bool finishReplace(const ListPaths& paths, ReplaceDisk& disk, std::string& message,
                   ReplaceFound* found = nullptr);

// The same for a list by name, on the host disk: for the commands, start-up and the check.
bool finishInterruptedReplace(const std::string& listName, std::string& message,
                              ReplaceFound* found = nullptr);

}  // namespace tav
