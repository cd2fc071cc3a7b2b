// The intent file beside a list (list name + ".Jnl"): written, whole and forced to disk,
// before a change touches the data file or the index, and removed once both are on disk.
// Its presence at start-up says that a change was cut off; what it holds lets the next start
// finish it (see the crash-safety notes in list_file.h). It is written and forced to disk
// before the change begins, so one cut short (a checksum that does not match) means no change
// had begun; it is read as "the files may be out of step" all the same.
//
//   OFFSET  SIZE  DESCRIPTION
//   0       8     "ZORJNL1" + character 26
//   8       2     kind: 1 a name record is being saved, 2 the list's files are being replaced
//   10      2     kind 1: the record number being written (7..32767); otherwise 0
//   12      400   kind 1: the record's new bytes; otherwise blanks
//   412     4     FNV-1a checksum of bytes 0-411
//
// Integers are little-endian. Only the list program and the commands that replace a list's
// files write it; the check reads it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "tav/list/name_record.h"

namespace tav {

struct ListIntent {
  enum class Kind : std::uint16_t { SaveRecord = 1, ReplaceFiles = 2 };
  Kind kind = Kind::ReplaceFiles;
  int record = 0;
  NameRecord bytes{};
};

constexpr std::size_t kIntentFileSize = 416;

std::string intentFileName(const std::string& listName);

// The file's bytes, and back; nullopt for bytes that are not a whole intent file.
std::vector<std::uint8_t> encodeIntent(const ListIntent& intent);
std::optional<ListIntent> decodeIntent(std::span<const std::uint8_t> bytes);

// Host-path operations, each 0 or a DOS error number; no error trap.
int writeIntentFile(const std::string& hostPath, const ListIntent& intent);
// present: whether the file exists; intent: its contents when whole.
int readIntentFile(const std::string& hostPath, bool& present, std::optional<ListIntent>& intent);
int removeIntentFile(const std::string& hostPath);

// For a command that replaces a list's data file and index (each built beside and renamed
// over): call markListChanging before the first rename and markListSteady after the last.
// A program stopped in between leaves the intent file, and the next list program to start
// re-creates the index from the data file and says so. Both take the DOS list name ("Contacts",
// "C:\LISTS\OFFICE") and return 0 or a DOS error number.
int markListChanging(const std::string& listName);
int markListSteady(const std::string& listName);

}  // namespace tav
