// The names of a CSV table: which column feeds which of the list's fields, chosen from the
// header by the names common address-book exports use (a phone's contacts export, mail
// programs, spreadsheets), and the rows read through that choice.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "tav/interchange/contact.h"
#include "tav/interchange/csv_reader.h"
#include "tav/interchange/source_name.h"

namespace interchange {

struct ColumnChoice {
  std::array<int, kFieldCount + 1> column{};  // [field] = 0-based column, -1 for none
  std::array<bool, kFieldCount + 1> mapped{};  // [field]: named by --map, taken as it is
  Problems notes;                             // columns matched but not used, and why
  std::string refusal;                        // not empty: the header cannot be used
};

// maps: field (1..13) and the header name of its column, from --map; they come first. A
// header without any matched column, a duplicate header name, or a --map column the header
// lacks is refused.
ColumnChoice chooseColumns(const std::vector<std::string>& header,
                           const std::vector<std::pair<int, std::string>>& maps);

// The header names understood, field by field, for the refusal of a header.
std::string understoodNames();

// The rows of one header as contacts: the columns found once, each row read through them.
// A row's addresses are those of its address columns that are not blank, the first in the
// order Business, Work, Google's Address 1, Home, Address 2, Other being the preferred one
// (a row has no other way to say it); plain "Street"/"City" columns, or a --map of any
// address field, are its one address. Its phones are those of its phone columns, Google's
// numbered ones by their type column.
class CsvContacts {
 public:
  CsvContacts(const std::vector<std::string>& header, const ColumnChoice& choice);
  Contact contact(const CsvRow& row) const;

 private:
  struct PhoneColumn {
    int value;
    int type;  // a column naming the kind, or -1: the kind is the column's own (rank)
    int rank;
  };
  std::vector<std::string> header_;
  ColumnChoice choice_;
  int jobTitle_ = -1, honorific_ = -1;
  std::array<bool, 4> kinded_{};  // the columns chosen for street, city, state, zip
  std::array<std::array<int, 5>, 6> addresses_{};
  std::array<int, 2> googleAddressType_{};
  std::vector<PhoneColumn> phones_;
};

// Every row as a name (contact_name.h) through the choice (cells missing at the end of a row are empty), per
// contact: the first address the row has (work, then home, then other), its first phone
// (work or main, mobile, home, other; never fax or pager), the job title, and a salutation
// made of an honorific column and the last name when the file names none.
std::vector<SourceName> csvNames(const CsvTable& table, const ColumnChoice& choice);

}  // namespace interchange
