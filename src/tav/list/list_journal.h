// The journal beside a list (list name + ".Jnl", in the folder of the data file's target):
// the one record of every change of the list's files that cannot be made by one rename.
// It is written whole and forced to disk (with its directory) before the change touches
// the data file or the index, and removed once both are on disk; its presence at the next
// start says that a change was cut off, and what it holds lets that start finish it (the
// order of a save's writes and why finishing is right: list_file.h). The removal after a
// change that went through is not forced to disk: a removal a stop loses leaves a whole
// journal of a change already on disk, and finishing it again writes the same bytes.
//
// Three kinds:
//   1 one record    the save of a name: the record's new bytes. Finished by writing them
//                   again and re-creating the index from the data file.
//   2 many records  several records written as one change (header included): finished the
//                   same way, every record of the journal written again.
//   3 whole list    both files replaced (the import): the new files are written beside the
//                   list (".new"), forced to disk with the directory, then the journal
//                   names their sizes; it is the moment the new list counts. Finished by
//                   renaming what is left of the new files into place; without a whole
//                   journal the new files are removed (the replacement never happened).
//
//   OFFSET    SIZE     DESCRIPTION
//   0         8        "ZORJNL2" + character 26
//   8         2        kind: 1, 2 or 3
//   10        2        n, the records that follow (kind 1: 1; kind 2: 1-32767; kind 3: 0)
//   12        8        kind 3: the new data file's size in bytes; otherwise 0
//   20        8        kind 3: the new index file's size in bytes; otherwise 0
//   28        402 * n  per record, in rising record order: its number (1, or 7-32767)
//                      and its 400 new bytes
//   28+402n   4        FNV-1a checksum of every byte before it
//
// Integers are little-endian. A journal cut short (a length or checksum that does not
// match) was being written when the program stopped, so no change had begun: the start
// re-creates the index all the same, and removes any new files beside the list.
//
// Two intent files of the programs before this journal are read as well, so a list that
// one of them left after a stop is finished by this one:
//   - "ZORJNL1" + 26 at the same name, 416 bytes: kind (2 bytes: 1 a record, 2 the files
//     replaced), record number (2), the record's 400 bytes, FNV-1a of bytes 0-411 (4);
//     kind 2 re-creates the index from whatever data file is in place;
//   - "<data>.replace", text lines "zor list replace 1", the new data file's size, the new
//     index file's size: taken as a journal of kind 3.
//
// The journal is a file of its own, not a record of the data file or the index, because
// both formats are kept as they are: other readers of the list see nothing new in either.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "tav/list/name_record.h"

namespace tav {

struct RecordWrite {
  int record = 0;
  NameRecord bytes{};
};

struct Journal {
  enum class Kind : std::uint16_t { OneRecord = 1, ManyRecords = 2, WholeList = 3 };
  Kind kind = Kind::WholeList;
  std::vector<RecordWrite> records;  // kinds 1 and 2
  std::uint64_t dataSize = 0, indexSize = 0;  // kind 3
  // Kind 3 of the first journal's format: no new files, the index to be re-created.
  bool indexOnly = false;
};

std::string journalFileName(const std::string& listName);

// The checksum of the list's side files (this journal, the note of a clean end).
std::uint32_t fnv1a(std::span<const std::uint8_t> bytes);

// The file's bytes, and back; nullopt for bytes that are not a whole journal (of either
// format). A journal of kind 1 holds one record, of kind 2 at least one, in rising order.
std::vector<std::uint8_t> encodeJournal(const Journal& journal);
std::optional<Journal> decodeJournal(std::span<const std::uint8_t> bytes);
// The text intent file of the replacement before the journal, as a journal of kind 3.
std::optional<Journal> decodeReplaceIntent(const std::string& text);

// Host-path operations, each 0 or a DOS error number; no error trap. The write creates the
// file fresh (a link at the name is removed, never followed), forces it and its directory
// to disk, and removes it again when it cannot be written whole.
int writeJournalFile(const std::string& hostPath, const Journal& journal);
// present: whether the file exists; journal: its contents when whole.
int readJournalFile(const std::string& hostPath, bool& present, std::optional<Journal>& journal);
int removeJournalFile(const std::string& hostPath);
// The removal once the change is on disk: the name taken away, the folder not forced.
int dropJournalFile(const std::string& hostPath);

}  // namespace tav
