// Replacing both files of a name list so that a failure or a kill at any moment leaves the
// list as it was or as it is meant to become, never one file of each.
//
// The new files are written fresh beside the old ones ("<data>.new", "<index>.new") and
// forced to disk, and so is the directory that holds their names. Then the journal of kind
// 3 (list_journal.h) is written and forced to disk with its directory: its presence is the
// moment the new list counts. The two new files are renamed over the old ones, the
// directory forced to disk, the journal removed and the directory forced to disk again.
// Whoever finds the list next (the commands, start-up, the check) calls
// finishInterruptedReplace: with a whole journal of kind 3 it renames what is left of the new
// files into place (the replacement is finished); without one it removes the new files (the
// replacement never happened). A replacement of the programs before the journal, marked by
// "<data>.replace", is finished or undone the same way.
//
// A list whose files are symbolic links (a list kept on another disk) keeps them: the new
// files go beside the file each link leads to and are renamed over that file, and the
// journal goes beside the data file's. Every file made at one of these fixed names is
// created fresh (platform/host_files.h), so a link planted at one is removed, never written
// through.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace tav {

struct ListPaths {
  std::string data, index;        // host paths of the list's files (links followed)
  std::string newData, newIndex;  // the new files beside them
  std::string journal;            // list_journal.h, beside the data file
  std::string oldIntent;          // "<data>.replace" of the programs before the journal
};

// The host paths of a list named as at start-up (a DOS name, "Contacts" by default); false
// with why when the name does not resolve.
bool listPaths(const std::string& listName, ListPaths& paths, std::string& why);

// The host path of the list's journal (ListPaths::journal); false when the name does not
// resolve.
bool journalPathOf(const std::string& listName, std::string& host);

// Every step that changes the disk, so that a test can fail any one of them. Each returns 0
// or an errno value.
class ReplaceDisk {
 public:
  virtual ~ReplaceDisk() = default;
  // The whole file written fresh (what was at the name removed, never followed), forced to
  // disk and closed.
  virtual int writeFile(const std::string& path, const std::string& bytes) = 0;
  virtual int renameFile(const std::string& from, const std::string& to) = 0;
  // A missing file counts as removed.
  virtual int removeFile(const std::string& path) = 0;
  // The directory holding path forced to disk.
  virtual int syncDirectory(const std::string& path) = 0;
};

// The host file system.
std::unique_ptr<ReplaceDisk> hostDisk();

// Replaces both files; 0, or errno with why (the list is then as it was, unless the journal
// was already written: then it is the new list, and the next finish completes the renames).
int replaceList(const ListPaths& paths, const std::string& dataBytes,
                const std::string& indexBytes, ReplaceDisk& disk, std::string& why);

// The same for new files the caller has already written at paths.newData and paths.newIndex
// (created fresh, forced to disk, the new data file locked by the caller until this returns),
// of these sizes: an import streams its names into them instead of holding the list. On a
// failure before the journal both new files are removed.
int replaceWithNewFiles(const ListPaths& paths, std::uint64_t dataSize, std::uint64_t indexSize,
                        ReplaceDisk& disk, std::string& why);

// What a finish found and did, for a caller that says it in its own words.
enum class ReplaceFound { Nothing, Undone, Finished, Failed };

// Finishes or undoes a replacement found half-done. message: what was done ("" when there was
// nothing to do). false when the list's files could not be put right (message says why). A
// journal of a save (kinds 1 and 2) is left for the list program's start.
bool finishReplace(const ListPaths& paths, ReplaceDisk& disk, std::string& message,
                   ReplaceFound* found = nullptr);

// The same for a list by name, on the host disk: for the commands, start-up and the check.
bool finishInterruptedReplace(const std::string& listName, std::string& message,
                              ReplaceFound* found = nullptr);

}  // namespace tav
