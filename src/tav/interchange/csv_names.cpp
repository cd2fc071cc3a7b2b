// Header names to fields. Each field's names are in order of preference: when an export has
// several columns for one field (a business and a home phone), the earlier name wins.
#include "tav/interchange/csv_names.h"

#include <map>

namespace interchange {

namespace {

// Normal names (see normalName) of each field's columns, preferred first.
const std::array<std::vector<std::string>, kFieldCount + 1>& fieldNames() {
  // Entry 0 is empty so that field numbers 1 to 13 index the table directly. The names are
  // compared as they stand with normalName's results, so a new one must be written in that form,
  // and its place in the row sets its preference.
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
  // A name with nothing left after normalising would match nothing useful, so it gets 0, the
  // answer for no field. Callers must test for 0 before using the result as an index.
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
  // Column 0 is a real column, so the zeros the array starts with would make every field read the
  // first one.
  c.column.fill(-1);
  std::map<std::string, int> byName;  // normal name -> column
  for (std::size_t i = 0; i < header.size(); ++i) {
    const std::string n = normalName(header[i]);
    // Columns without a name are passed over, so several of them do not count as duplicates.
    if (n.empty()) continue;
    // emplace keeps the first column of a name, so the refusal can give both places, counted from
    // 1: indexes 0 and 3 are told as columns 1 and 4.
    const auto [it, fresh] = byName.emplace(n, static_cast<int>(i));
    if (!fresh) {
      c.refusal = "the header names \"" + header[i] + "\" twice (columns " +
                  std::to_string(it->second + 1) + " and " + std::to_string(i + 1) + ")";
      return c;
    }
  }
  // Goes before the search by known names, so a choice from the command line takes its field
  // first. Each column used leaves byName, so asking for the same column twice is refused; when a
  // field is given twice, the later column stands.
  for (const auto& [field, column] : maps) {
    const auto it = byName.find(normalName(column));
    if (it == byName.end()) {
      c.refusal = "--map names the column \"" + column + "\", which the header does not have";
      return c;
    }
    c.column[static_cast<std::size_t>(field)] = it->second;
    byName.erase(it);  // a column named on the command line feeds that field only
  }
  for (int f = 1; f <= kFieldCount; ++f) {
    const auto fi = static_cast<std::size_t>(f);
    // The names are tried in order of preference, not in header order. With homephone in column 0
    // and businessphone in column 1, businessphone is found first and takes the field; homephone
    // then gets a note. A field already set by --map keeps its column, and each known name still
    // in the header gets a note.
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
  // Checked after both passes, so a header of unknown names is accepted once --map has placed a
  // single column.
  for (int f = 1; f <= kFieldCount; ++f) any = any || c.column[static_cast<std::size_t>(f)] >= 0;
  if (!any) {
    c.refusal = "no column of the header is a field of the list; the names understood are:\n" +
                understoodNames() + "  (or name the columns with --map FIELD=COLUMN)";
  }
  return c;
}

std::vector<SourceName> csvNames(const CsvTable& table, const ColumnChoice& choice) {
  std::vector<SourceName> names;
  names.reserve(table.rows.size());
  for (const CsvRow& row : table.rows) {
    SourceName n;
    // Keeps the row's line in the file, which later messages about cut values give.
    n.line = row.line;
    for (int f = 1; f <= kFieldCount; ++f) {
      const int col = choice.column[static_cast<std::size_t>(f)];
      // The test for -1 must come before the cast, which would turn it into a huge index. A row
      // shorter than the header leaves its missing fields empty, and cells beyond the chosen
      // columns are ignored.
      if (col >= 0 && static_cast<std::size_t>(col) < row.cells.size()) {
        n.fields[static_cast<std::size_t>(f)] = row.cells[static_cast<std::size_t>(col)];
      }
    }
    names.push_back(std::move(n));
  }
  return names;
}

}  // namespace interchange
