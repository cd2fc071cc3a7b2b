// Header names to fields. Each field's names are in order of preference: when an export has
// several columns for one field (a business and a home phone), the earlier name wins.
#include "tav/interchange/csv_names.h"

#include <algorithm>
#include <map>

#include "tav/interchange/contact_name.h"

namespace interchange {

namespace {

// Normal names (see normalName) of each field's columns, preferred first.
const std::array<std::vector<std::string>, kFieldCount + 1>& fieldNames() {
  // Built on the first call and kept. Slot 0 is an empty filler, so a field's number from 1 to 13
  // is its index. A new name must be entered in its normalName form, because it is compared as it
  // stands with normalised headers.
  static const std::array<std::vector<std::string>, kFieldCount + 1> names = {{
      {},
      {"firstmi", "first", "firstname", "givenname", "given", "forename"},
      {"last", "lastname", "familyname", "surname", "family"},
      {"title", "jobtitle", "organizationtitle", "organization1title"},
      {"company", "organization", "organisation", "org", "companyname", "organizationname",
       "organization1name"},
      {"street", "address", "addressline1", "streetaddress", "businessstreet", "workaddress",
       "address1street", "homestreet", "homeaddress"},
      {"city", "town", "locality", "businesscity", "workcity", "address1city", "homecity"},
      {"state", "region", "province", "stateprovince", "businessstate", "workstate",
       "address1region", "homestate"},
      {"zipcode", "zip", "postalcode", "postcode", "zippostalcode", "businesspostalcode",
       "workzipcode", "address1postalcode", "homepostalcode", "homezipcode"},
      {"phone", "telephone", "tel", "phonenumber", "businessphone", "workphone", "phone1value",
       "primaryphone", "homephone", "mobilephone", "mobilenumber", "mobile"},
      {"key", "id", "customernumber", "customerno", "customerid"},
      {"message"},
      {"comment", "comments"},
      {"salutation"},
  }};
  return names;
}

}  // namespace

// Gives the field's number, or 0 for an empty or unknown name. Fields are tried in ascending
// order, each by its title and then its aliases, so the lowest field wins if a name fits two.
int fieldNamed(std::string_view name) {
  const std::string n = normalName(name);
  if (n.empty()) return 0;
  for (int f = 1; f <= kFieldCount; ++f) {
    if (normalName(kFieldTitles[static_cast<std::size_t>(f)]) == n) return f;
    for (const std::string& alias : fieldNames()[static_cast<std::size_t>(f)]) {
      if (alias == n) return f;
    }
  }
  return 0;
}

std::string understoodNames() {
  std::string text;
  for (int f = 1; f <= kFieldCount; ++f) {
    text += std::string("  ") + kFieldTitles[static_cast<std::size_t>(f)] + ":";
    for (const std::string& alias : fieldNames()[static_cast<std::size_t>(f)]) {
      text += " " + alias;
    }
    text += "\n";
  }
  return text;
}

// Works in three passes: index the header by normal name, give --map its columns, then fill the
// fields still open by alias. An early return leaves the choice half filled, so refusal has to be
// checked before column is used.
ColumnChoice chooseColumns(const std::vector<std::string>& header,
                           const std::vector<std::pair<int, std::string>>& maps) {
  ColumnChoice c;
  // The array starts as zeros, and 0 is a real column (the first), so "none" has to be written in.
  c.column.fill(-1);
  std::map<std::string, int> byName;  // normal name -> column
  for (std::size_t i = 0; i < header.size(); ++i) {
    const std::string n = normalName(header[i]);
    // Columns without a name are passed over, so several of them are not a duplicate.
    if (n.empty()) continue;
    const auto [it, fresh] = byName.emplace(n, static_cast<int>(i));
    // emplace keeps the earlier entry, so it->second is still the first column of that name.
    // "First Name" at index 0 and "firstname" at index 2 are reported as columns 1 and 3.
    if (!fresh) {
      c.refusal = "the header names \"" + header[i] + "\" twice (columns " +
                  std::to_string(it->second + 1) + " and " + std::to_string(i + 1) + ")";
      return c;
    }
  }
  for (const auto& [field, column] : maps) {
    const auto it = byName.find(normalName(column));
    if (it == byName.end()) {
      c.refusal = "--map names the column \"" + column + "\", which the header does not have";
      return c;
    }
    // The field number is used as an index unchecked: the caller must pass 1 to kFieldCount.
    c.column[static_cast<std::size_t>(field)] = it->second;
    c.mapped[static_cast<std::size_t>(field)] = true;
    byName.erase(it);  // a column named on the command line feeds that field only
  }
  for (int f = 1; f <= kFieldCount; ++f) {
    const auto fi = static_cast<std::size_t>(f);
    for (const std::string& alias : fieldNames()[fi]) {
      const auto it = byName.find(alias);
      if (it == byName.end()) continue;
      // The first alias found takes the field and later ones only leave a note, wherever they
      // stand in the header. With "Home Phone" at index 0 and "Business Phone" at index 1, the
      // phone field gets column 1. A field filled by --map keeps its column and notes every alias
      // column still in the index.
      if (c.column[fi] < 0) {
        c.column[fi] = it->second;
      } else if (it->second != c.column[fi]) {
        c.notes.push_back({0, std::string("column \"") + header[static_cast<std::size_t>(it->second)] +
                                  "\" is not used: " + kFieldTitles[fi] + " comes from \"" +
                                  header[static_cast<std::size_t>(c.column[fi])] + "\""});
      }
    }
  }
  bool any = false;
  for (int f = 1; f <= kFieldCount; ++f) any = any || c.column[static_cast<std::size_t>(f)] >= 0;
  // A column given by --map counts too, so a header with no known name passes once one is mapped.
  if (!any) {
    c.refusal = "no column of the header is a field of the list; the names understood are:\n" +
                understoodNames() + "  (or name the columns with --map FIELD=COLUMN)";
  }
  return c;
}

namespace {

// A contact's addresses in the order they are taken (work, then home, then other), each as
// the normal names of its street, second street line, city, region and postal code columns.
struct AddressColumns {
  const char* street;
  const char* street2;
  const char* city;
  const char* region;
  const char* postal;
};
constexpr std::array<AddressColumns, 6> kAddresses = {{
    {"businessstreet", "businessstreet2", "businesscity", "businessstate", "businesspostalcode"},
    {"workaddress", "", "workcity", "workstate", "workzipcode"},
    {"address1street", "address1extendedaddress", "address1city", "address1region", "address1postalcode"},
    {"homestreet", "homestreet2", "homecity", "homestate", "homepostalcode"},
    {"address2street", "address2extendedaddress", "address2city", "address2region", "address2postalcode"},
    {"otherstreet", "otherstreet2", "othercity", "otherstate", "otherpostalcode"},
}};
// Phones in the order they are taken: work or main voice, mobile, home, other; never a fax
// or a pager. Google's numbered phones go by their type column.
constexpr std::array<const char*, 15> kPhones = {
    "phone", "telephone", "tel", "phonenumber", "businessphone", "workphone", "companymainphone", "primaryphone",
    "businessphone2", "mobilephone", "mobilenumber", "mobile", "homephone", "homephone2",
    "otherphone"};

// The name must already be in normal form; only the header's side is normalised here. The empty
// name stands for "no such column" in kAddresses and must not reach the loop, where it could match
// an unnamed column.
int columnOf(const std::vector<std::string>& header, std::string_view name) {
  if (name.empty()) return -1;
  for (std::size_t i = 0; i < header.size(); ++i) {
    if (normalName(header[i]) == name) return static_cast<int>(i);
  }
  return -1;
}

// Column -1 and a row shorter than the header both read as empty, so callers pass on any index
// they hold without testing it.
std::string cell(const CsvRow& row, int column) {
  return column >= 0 && static_cast<std::size_t>(column) < row.cells.size()
             ? row.cells[static_cast<std::size_t>(column)]
             : std::string();
}

bool blank(const std::string& s) { return s.find_first_not_of(" \t") == std::string::npos; }

// A Google phone's rank by its type ("Work", "* Mobile", "Home Fax"); -1 for fax and pager.
int phoneRank(std::string type) {
  type = normalName(type);
  // Tested before the places: "Home Fax" also contains "home" and would otherwise rank as a home
  // phone. An empty or unknown type falls through to 0, work.
  if (type.find("fax") != std::string::npos || type.find("pager") != std::string::npos) return -1;
  if (type.find("mobile") != std::string::npos || type.find("cell") != std::string::npos) return 1;
  if (type.find("home") != std::string::npos) return 2;
  if (type.find("other") != std::string::npos) return 3;
  return 0;
}

// The order of the names carries no preference: the rightmost matching column wins, and -1 comes
// back when none matches.
int columnOfAny(const std::vector<std::string>& header, std::initializer_list<std::string_view> names) {
  int column = -1;
  for (const std::string_view n : names) column = std::max(column, columnOf(header, n));
  return column;
}

// The column's own name decides first. Only neutral names such as "address1street" depend on the
// type cell, and without a match there the kind is Other.
AddressKind addressKindOf(std::string_view street, std::string type) {
  type = normalName(type);
  if (street.starts_with("business") || street.starts_with("work") || type == "work") {
    return AddressKind::Work;
  }
  if (street.starts_with("home") || type == "home") return AddressKind::Home;
  return AddressKind::Other;
}

// Turns phoneRank's numbers into kinds; a pager shares -1 with a fax and so becomes Fax too.
PhoneKind phoneKindOfRank(int rank) {
  switch (rank) {
    case -1: return PhoneKind::Fax;
    case 1: return PhoneKind::Mobile;
    case 2: return PhoneKind::Home;
    case 3: return PhoneKind::Other;
    default: return PhoneKind::Work;
  }
}

}  // namespace

// Looks up every column once, so that contact() only indexes into a row. The choice must have been
// made from this same header, as its column numbers are used on it directly.
CsvContacts::CsvContacts(const std::vector<std::string>& header, const ColumnChoice& choice)
    : header_(header), choice_(choice) {
  const auto& h = header_;
  // Outlook's "Title" beside its "Job Title" is the honorific (Mr., Dr.), not the job.
  jobTitle_ = columnOfAny(h, {"jobtitle", "organizationtitle", "organization1title"});
  // Without a job title column, "Title" remains the job title and only "nameprefix" can be the
  // honorific.
  honorific_ = jobTitle_ >= 0 ? columnOfAny(h, {"title", "nameprefix"}) : columnOf(h, "nameprefix");
  // Fields 5 to 8 are street, city, state and zip, kept in slots 0 to 3. "address1street" counts
  // as kinded, while "address" and "addressline1" are plain. A field without a column has an empty
  // name and stays false.
  for (int k = 5; k <= 8; ++k) {
    const int col = choice_.column[static_cast<std::size_t>(k)];
    const std::string name = col >= 0 ? normalName(h[static_cast<std::size_t>(col)]) : "";
    kinded_[static_cast<std::size_t>(k - 5)] =
        name.starts_with("business") || name.starts_with("work") || name.starts_with("home") ||
        name.starts_with("other") || name.starts_with("address1") ||
        name.starts_with("address2") || name.starts_with("address3");
  }
  // Slot a here belongs to row a of kAddresses; contact() relies on the two staying in step.
  for (std::size_t a = 0; a < kAddresses.size(); ++a) {
    const AddressColumns& names = kAddresses[a];
    addresses_[a] = {columnOf(h, names.street), columnOf(h, names.street2), columnOf(h, names.city),
                     columnOf(h, names.region), columnOf(h, names.postal)};
  }
  googleAddressType_ = {columnOf(h, "address1type"), columnOf(h, "address2type")};
  for (const char* name : kPhones) {
    const int rank = std::string_view(name).find("mobile") != std::string_view::npos ? 1
                     : std::string_view(name).starts_with("home")                    ? 2
                     : std::string_view(name).starts_with("other")                   ? 3
                                                                                     : 0;
    // Only columns the header has are kept, in the order of kPhones, which thus becomes the order
    // of a contact's phones.
    if (const int col = columnOf(h, name); col >= 0) phones_.push_back({col, -1, rank});
  }
  for (int i = 1; i <= 9; ++i) {
    const std::string k = "phone" + std::to_string(i);
    if (const int col = columnOf(h, k + "value"); col >= 0) {
      // max picks whichever of the two columns exists. With neither, type is -1 and the rank 0
      // makes the phone a work one.
      phones_.push_back({col, std::max(columnOf(h, k + "type"), columnOf(h, k + "label")), 0});
    }
  }
}

// Reads one row through the columns found by the constructor. Addresses and phones are gathered
// from all their columns, not just the chosen one, unless --map or a plain address column settles
// the matter.
Contact CsvContacts::contact(const CsvRow& row) const {
  std::array<std::string, kFieldCount + 1> f;
  for (int i = 1; i <= kFieldCount; ++i) f[static_cast<std::size_t>(i)] = cell(row, choice_.column[static_cast<std::size_t>(i)]);
  Contact c;
  c.line = row.line;
  c.givenName = f[1];
  c.familyName = f[2];
  // "title" is the first alias of field 3, so beside a "Job Title" column the choice holds the
  // honorific. The job title column therefore replaces it, except when --map set the field.
  c.jobTitle = jobTitle_ >= 0 && !choice_.mapped[3] ? cell(row, jobTitle_) : f[3];
  c.organisationName = f[4];
  c.key = f[10];
  c.message = f[11];
  c.comment = f[12];
  c.salutation = f[13];
  c.honorific = cell(row, honorific_);

  const auto& mapped = choice_.mapped;
  // The file's plain address columns ("Street", "City") come before any kind of address.
  bool plainAddress = mapped[5] || mapped[6] || mapped[7] || mapped[8];
  // Decided row by row: a row whose plain cells are blank still gets its business or home address.
  for (std::size_t k = 0; k < kinded_.size(); ++k) plainAddress = plainAddress || (!kinded_[k] && !blank(f[k + 5]));
  const ContactAddress chosen{AddressKind::Work, true, {f[5]}, f[6], f[7], f[8], ""};
  if (!plainAddress) {
    for (std::size_t a = 0; a < kAddresses.size(); ++a) {
      const std::array<int, 5>& col = addresses_[a];
      const std::array<std::string, 5> parts = {cell(row, col[0]), cell(row, col[1]), cell(row, col[2]),
                                                cell(row, col[3]), cell(row, col[4])};
      // Blank addresses are left out before the preferred mark is given, so it falls on the first
      // address with any content.
      if (std::all_of(parts.begin(), parts.end(), blank)) continue;
      // 2 and 4 are the places of the address1 and address2 rows in kAddresses and must move with
      // them.
      const int typeColumn = a == 2 ? googleAddressType_[0] : a == 4 ? googleAddressType_[1] : -1;
      // No row says which address it prefers: the first in the columns' order is.
      c.addresses.push_back({addressKindOf(kAddresses[a].street, cell(row, typeColumn)),
                             c.addresses.empty(), {parts[0], parts[1]}, parts[2], parts[3], parts[4], ""});
    }
  }
  // Catches chosen columns that kAddresses does not list: a lone "Home Address" column reaches the
  // contact only here. It also means a contact has at least one address, possibly a blank one.
  if (c.addresses.empty()) c.addresses.push_back(chosen);

  // A mapped phone is the only one, even when its cell is blank; the other phone columns are not
  // consulted.
  if (mapped[9]) {
    c.phones.push_back({PhoneKind::Work, true, f[9]});
  } else {
    for (const PhoneColumn& p : phones_) {
      const std::string v = cell(row, p.value);
      if (blank(v)) continue;
      // A fax or pager is still added, marked as Fax; leaving it out is up to whoever picks the
      // phone.
      const int rank = p.type >= 0 ? phoneRank(cell(row, p.type)) : p.rank;
      c.phones.push_back({phoneKindOfRank(rank), false, v});
    }
  }
  return c;
}

// Gives one name per row, in the order of the rows, blank fields included.
std::vector<SourceName> csvNames(const CsvTable& table, const ColumnChoice& choice) {
  const CsvContacts contacts(table.header, choice);
  std::vector<SourceName> names;
  names.reserve(table.rows.size());
  for (const CsvRow& row : table.rows) names.push_back(contactName(contacts.contact(row)));
  return names;
}

}  // namespace interchange
