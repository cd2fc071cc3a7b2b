// Header names to fields. Each field's names are in order of preference: when an export has
// several columns for one field (a business and a home phone), the earlier name wins.
#include "tav/interchange/csv_names.h"

#include <algorithm>
#include <map>

#include "tav/interchange/region_codes.h"

namespace interchange {

namespace {

// Normal names (see normalName) of each field's columns, preferred first.
const std::array<std::vector<std::string>, kFieldCount + 1>& fieldNames() {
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

ColumnChoice chooseColumns(const std::vector<std::string>& header,
                           const std::vector<std::pair<int, std::string>>& maps) {
  ColumnChoice c;
  c.column.fill(-1);
  std::map<std::string, int> byName;  // normal name -> column
  for (std::size_t i = 0; i < header.size(); ++i) {
    const std::string n = normalName(header[i]);
    if (n.empty()) continue;
    const auto [it, fresh] = byName.emplace(n, static_cast<int>(i));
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
    c.column[static_cast<std::size_t>(field)] = it->second;
    c.mapped[static_cast<std::size_t>(field)] = true;
    byName.erase(it);  // a column named on the command line feeds that field only
  }
  for (int f = 1; f <= kFieldCount; ++f) {
    const auto fi = static_cast<std::size_t>(f);
    for (const std::string& alias : fieldNames()[fi]) {
      const auto it = byName.find(alias);
      if (it == byName.end()) continue;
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
constexpr std::array<const char*, 13> kPhones = {
    "phone", "telephone", "businessphone", "workphone", "companymainphone", "primaryphone",
    "businessphone2", "mobilephone", "mobilenumber", "mobile", "homephone", "homephone2",
    "otherphone"};

int columnOf(const std::vector<std::string>& header, std::string_view name) {
  if (name.empty()) return -1;
  for (std::size_t i = 0; i < header.size(); ++i) {
    if (normalName(header[i]) == name) return static_cast<int>(i);
  }
  return -1;
}

std::string cell(const CsvRow& row, int column) {
  return column >= 0 && static_cast<std::size_t>(column) < row.cells.size()
             ? row.cells[static_cast<std::size_t>(column)]
             : std::string();
}

bool blank(const std::string& s) { return s.find_first_not_of(" \t") == std::string::npos; }

// A Google phone's rank by its type ("Work", "* Mobile", "Home Fax"); -1 for fax and pager.
int phoneRank(std::string type) {
  type = normalName(type);
  if (type.find("fax") != std::string::npos || type.find("pager") != std::string::npos) return -1;
  if (type.find("mobile") != std::string::npos || type.find("cell") != std::string::npos) return 1;
  if (type.find("home") != std::string::npos) return 2;
  if (type.find("other") != std::string::npos) return 3;
  return 0;
}

}  // namespace

std::vector<SourceName> csvNames(const CsvTable& table, const ColumnChoice& choice) {
  const auto& h = table.header;
  // Outlook's "Title" beside its "Job Title" is the honorific (Mr., Dr.), not the job.
  const int jobTitle = std::max({columnOf(h, "jobtitle"), columnOf(h, "organizationtitle"),
                                 columnOf(h, "organization1title")});
  const int honorific = jobTitle >= 0 ? std::max(columnOf(h, "title"), columnOf(h, "nameprefix"))
                                      : columnOf(h, "nameprefix");
  std::vector<SourceName> names;
  names.reserve(table.rows.size());
  for (const CsvRow& row : table.rows) {
    SourceName n;
    n.line = row.line;
    for (int f = 1; f <= kFieldCount; ++f) {
      const int col = choice.column[static_cast<std::size_t>(f)];
      if (col >= 0 && static_cast<std::size_t>(col) < row.cells.size()) {
        n.fields[static_cast<std::size_t>(f)] = row.cells[static_cast<std::size_t>(col)];
      }
    }
    auto& f = n.fields;
    if (jobTitle >= 0 && !choice.mapped[3]) f[3] = cell(row, jobTitle);
    const bool addressMapped = choice.mapped[5] || choice.mapped[6] || choice.mapped[7] || choice.mapped[8];
    // The file's plain address columns ("Street", "City") come before any kind of address.
    bool plainAddress = false;
    for (int k = 5; k <= 8; ++k) {
      const int col = choice.column[static_cast<std::size_t>(k)];
      const std::string name = col >= 0 ? normalName(h[static_cast<std::size_t>(col)]) : "";
      const bool kinded = name.starts_with("business") || name.starts_with("work") ||
                          name.starts_with("home") || name.starts_with("other") ||
                          name.starts_with("address1") || name.starts_with("address2") ||
                          name.starts_with("address3");
      plainAddress = plainAddress || (!kinded && !blank(f[static_cast<std::size_t>(k)]));
    }
    for (const AddressColumns& a : kAddresses) {
      if (addressMapped || plainAddress) break;
      const std::array<std::string, 5> parts = {
          cell(row, columnOf(h, a.street)), cell(row, columnOf(h, a.street2)),
          cell(row, columnOf(h, a.city)), cell(row, columnOf(h, a.region)),
          cell(row, columnOf(h, a.postal))};
      if (std::all_of(parts.begin(), parts.end(), blank)) continue;
      f[5] = blank(parts[1]) ? parts[0] : blank(parts[0]) ? parts[1] : parts[0] + ", " + parts[1];
      f[6] = parts[2];
      f[7] = parts[3];
      f[8] = parts[4];
      break;
    }
    if (!choice.mapped[9]) {
      int best = 99;
      std::string phone;
      for (const char* name : kPhones) {
        const std::string v = cell(row, columnOf(h, name));
        const int rank = std::string_view(name).find("mobile") != std::string_view::npos ? 1
                         : std::string_view(name).starts_with("home")                    ? 2
                         : std::string_view(name).starts_with("other")                   ? 3
                                                                                         : 0;
        if (!blank(v) && rank < best) {
          best = rank;
          phone = v;
        }
      }
      for (int i = 1; i <= 9; ++i) {
        const std::string k = "phone" + std::to_string(i);
        const std::string v = cell(row, columnOf(h, k + "value"));
        const std::string type = cell(row, std::max(columnOf(h, k + "type"), columnOf(h, k + "label")));
        const int rank = phoneRank(type);
        if (!blank(v) && rank >= 0 && rank < best) {
          best = rank;
          phone = v;
        }
      }
      f[9] = phone;
    }
    if (const std::string code = regionCode(f[7]); !code.empty()) f[7] = code;
    if (blank(f[13]) && honorific >= 0 && !blank(cell(row, honorific)) && !blank(f[2])) {
      f[13] = cell(row, honorific) + " " + f[2];
      n.madeSalutation = true;
    }
    names.push_back(std::move(n));
  }
  return names;
}

}  // namespace interchange
