// The note of a clean end beside a list (list name + ".Cln", in the folder of the data file's
// target): which data file and index this program left at its last clean end, so that the
// next start may take the index as sound without walking every entry of its five trees.
//
// Start-up walks the index to find damage before anything writes to it; at 32,000 names that
// walk is most of the start. An index this program closed after a run in which it found no
// damage is sound for as long as nobody has written either file since. So the clean end
// notes what the file system says of both files once they are closed (and so on disk); a
// start whose files still match the note in every figure skips the walk, any other start
// walks in full and keeps every message of a damaged index. The change time cannot be set
// by any writer: a save of this program, a stop half-way through one, an older program, a
// copy put back from a backup, another machine on a network folder all change it (or the
// inode, or the device), so a note is never trusted for files written after it. It needs no
// sync of its own: a note lost or cut short by a stop is no note (its checksum), and only
// costs one full walk.
//
//   OFFSET  SIZE  DESCRIPTION
//   0       8     "ZORCLN1" + character 26
//   8       40    the data file, as the file system gives it (links followed):
//                   +0 device (8), +8 inode (8), +16 size in bytes (8),
//                   +24 modification time (8), +32 change time (8), in nanoseconds since
//                   1970 (signed)
//   48      40    the index file, the same
//   88      4     FNV-1a checksum of bytes 0-87
//
// Integers are little-endian. The file is a side file of its own, not a kind of the journal
// (list_journal.h): the journal's presence means a cut-off change to every reader of the list
// (the repairs, the check, a second program's re-reads, older programs), and a note of a
// clean end must mean nothing to any of them.
//
// A file's times come from a clock that moves in steps (the kernel's tick, or whole seconds,
// or two, on some file systems): a write in the same step as the last one before the note
// would show the same times. So a note is only written once the newest of the files' times
// is more than a step old: the clean end waits out the rest of 20 ms (more than any tick)
// when the times show fractions of a second, and leaves no note when they show whole
// seconds less than two seconds old.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tav {

struct FileFacts {
  std::uint64_t device = 0, inode = 0, size = 0;
  std::int64_t modifiedNs = 0, changedNs = 0;
  bool operator==(const FileFacts&) const = default;
};

struct CleanEnd {
  FileFacts data, index;
  bool operator==(const CleanEnd&) const = default;
};

std::string cleanEndFileName(const std::string& listName);

std::vector<std::uint8_t> encodeCleanEnd(const CleanEnd& note);
// nullopt for bytes that are not a whole note.
std::optional<CleanEnd> decodeCleanEnd(std::span<const std::uint8_t> bytes);

// How long the clean end waits at nowNs before it notes files of these facts (the rule of
// steps above): 0 or more nanoseconds, or nullopt for no note.
std::optional<std::int64_t> waitBeforeNote(const CleanEnd& facts, std::int64_t nowNs);

// The facts of both files of the list as they are now; nullopt when either is missing or
// the name does not resolve.
std::optional<CleanEnd> listFacts(const std::string& listName);

// Host operations, no error trap; the list's lock is the caller's. The note is written after
// both files are closed; a failure to write it only costs the next start its walk.
void noteCleanEnd(const std::string& listName);
// Whether the list's files are as the note says and no journal of a cut-off change is there.
// Nothing needs to remove a note: the index's open writes its header, so after any start the
// files no longer match it until the next clean end notes them again.
bool filesAsLeftAtCleanEnd(const std::string& listName);

}  // namespace tav
