// What saving a name decides, as pure functions shared by the name editor's save and the
// import: the four index keys of a record as it is written, whether a record found under the
// deleted-name key may take a new name, and a masked field's value as the field editor
// stores it.
#pragma once

#include <array>
#include <string>

#include "tav/list/name_record.h"

namespace tav {

// [1..4]: the keys of index 1 (last name), 2 (company), 3 (zip code) and 4 (key), taken from
// the record as written (each field cut to its width), upper-cased without trailing blanks.
using IndexKeys = std::array<std::string, 5>;
IndexKeys recordIndexKeys(const NameRecord& record);

// Whether every field but the key is blank, as in a deleted name's record.
bool blankButKey(const NameFields& fields);

// A deleted name's record is looked up under this (the start of "Deleted") in index 4.
constexpr const char* kDeletedPrefix = "DELET";
constexpr int kKeyIndex = 4;

// Whether the entry found by looking up kDeletedPrefix in index 4 names a record a new name
// may take: its key begins with "DELET", the record lies inside the data file (nameCount
// names), and every field of the record but the key is blank.
bool mayReuseRecord(const std::string& foundKey, int record, int nameCount,
                    const NameRecord& stored);

// The value a masked field keeps when the text is typed into its mask: the characters laid
// into the input positions in order (what does not fit is lost), then every character that
// occurs in the mask taken out, as the field editor returns it.
std::string maskedValue(const std::string& typed, const std::string& mask);

}  // namespace tav
