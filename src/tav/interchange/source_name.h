// A name as an interchange file gives it: the list's thirteen fields in the order of the
// name record (1 first name and initial ... 13 salutation), as UTF-8 texts not yet fitted to
// the record, and the line (or card) it came from.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace interchange {

inline constexpr int kFieldCount = 13;

struct SourceName {
  int line = 0;
  std::array<std::string, kFieldCount + 1> fields;  // [1..13]
  // The salutation was made from an honorific and the last name (not given by the file):
  // one that does not fit its field is left empty rather than cut.
  bool madeSalutation = false;
};

// The fields' names as the list shows them, for a CSV header and for messages.
inline constexpr std::array<const char*, kFieldCount + 1> kFieldTitles = {
    "",     "First & MI", "Last",  "Title",   "Company", "Street",  "City",
    "State", "Zip Code",  "Phone", "Key",     "Message", "Comment", "Salutation"};

// A header or field name the way it is compared: ASCII letters in lower case and digits,
// blanks and punctuation left out ("Zip/Postal Code" is "zippostalcode").
std::string normalName(std::string_view name);

// The field (1..13) a name given on the command line stands for: its title or one of the
// header names it is matched by ("last", "zip", "Last Name"); 0 for none.
int fieldNamed(std::string_view name);

}  // namespace interchange
