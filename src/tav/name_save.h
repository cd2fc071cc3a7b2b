// What saving a name decides, as pure functions shared by the name editor's save and the
// import: the four index keys of a record as it is written, whether a record found under the
// deleted-name key may take a new name, and a masked field's value as the field editor
// stores it.
#pragma once

#include <array>
#include <string>

#include "tav/name_record.h"

namespace tav {

// [1..4]: the keys of index 1 (last name), 2 (company), 3 (zip code) and 4 (key), taken from
// the record as written (each field cut to its width), upper-cased without trailing blanks.
using IndexKeys = std::array<std::string, 5>;
IndexKeys recordIndexKeys(const NameRecord& record);

// The index entries a save makes for its record, through call(operation, index, key, record)
// (an index call that may change key and record, as the engine's do). A record that held a
// name first loses each key that the new name changes ("D"), before the record is written;
// after it every key of the new name is inserted ("I": one already there stays as it is).
template <typename Call>
void deleteChangedKeys(const IndexKeys& stored, const IndexKeys& saved, int record, Call call) {
  for (int i = 1; i <= 4; ++i) {
    const auto k = static_cast<std::size_t>(i);
    if (stored[k] == saved[k]) continue;
    std::string key = stored[k];
    int r = record;
    call("D", i, key, r);
  }
}
template <typename Call>
void insertKeys(const IndexKeys& saved, int record, Call call) {
  for (int i = 1; i <= 4; ++i) {
    std::string key = saved[static_cast<std::size_t>(i)];
    int r = record;
    call("I", i, key, r);
  }
}

// Whether every field but the key is blank, as in a deleted name's record.
bool blankButKey(const NameFields& fields);

// Whether the entry found by looking up "DELET" in index 4 names a record a new name may
// take: its key begins with "DELET", the record lies inside the data file (nameCount names),
// and every field of the record but the key is blank.
bool mayReuseRecord(const std::string& foundKey, int record, int nameCount,
                    const NameRecord& stored);

// The value a masked field keeps when the text is typed into its mask: the characters laid
// into the input positions in order (what does not fit is lost), then every character that
// occurs in the mask taken out, as the field editor returns it.
std::string maskedValue(const std::string& typed, const std::string& mask);

}  // namespace tav
