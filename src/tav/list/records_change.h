// Several records of a list written as one change, all or nothing: for a command that
// updates names it found again (the import's --duplicates update, a sync). The list's lock
// is the caller's (an exclusive one, list_lock.h).
//
// The order, each step on disk before the next: the journal of many records (list_journal.h:
// the header and every record's new bytes); the records written into the data file in
// place; the index brought up to date in memory and written beside ("<index>.new") and
// renamed over; the journal removed (not forced: list_journal.h). A stop before the journal
// is whole changed nothing; a
// stop after it leaves the journal, and the list program's next start writes every record
// of it again and re-creates the index from the data file, as it finishes a save.
#pragma once

#include <span>
#include <string>

#include "tav/list/list_journal.h"
#include "tav/list/name_record.h"

namespace tav {

// Writes header as record 1 and each record (a name's record up to one past the last name;
// a number given twice takes the later bytes). 0 when the change is on disk; 1 when it was
// refused before anything changed (a record number out of range, an index with no node
// left or damaged, an old-format list), 2 when a file could not be read or written; why
// then names the file and the reason. After a failure once the journal is on disk the list
// is the new one once the list program next starts.
int writeRecordsAsOneChange(const std::string& listName, const NameRecord& header,
                            std::span<const RecordWrite> records, std::string& why);

}  // namespace tav
