// The CSV reader and the choice of columns: headers of common exports, RFC 4180 quoting,
// delimiters, encodings, and input it must refuse with the line it stopped at.
#include <gtest/gtest.h>

#include "tav/interchange/csv_names.h"
#include "tav/interchange/csv_reader.h"

namespace interchange {
namespace {

// Cuts at every delimiter and knows nothing of quotes, so it suits only plain headers like the
// ones below. Empty cells are kept: "a,,b" gives "a", "" and "b".
std::vector<std::string> split(const std::string& line, char delimiter) {
  std::vector<std::string> cells;
  std::string cur;
  for (const char c : line) {
    if (c == delimiter) {
      cells.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  // The last cell has no delimiter after it, so the loop never pushes it. An empty line therefore
  // gives one empty cell.
  cells.push_back(cur);
  return cells;
}

// The header cell each field (1..13) is read from, "" for none.
std::array<std::string, 14> fieldsOf(const std::vector<std::string>& header) {
  // With no maps given, the columns are chosen from the header's names alone. The check below is
  // an EXPECT because ASSERT needs a function that returns void.
  const ColumnChoice c = chooseColumns(header, {});
  EXPECT_EQ(c.refusal, "");
  std::array<std::string, 14> f;
  for (std::size_t i = 1; i <= 13; ++i) {
    // Fields count from 1 but columns from 0, and a negative column means the field has none. Slot
    // 0 is never filled.
    if (c.column[i] >= 0) f[i] = header[static_cast<std::size_t>(c.column[i])];
  }
  return f;
}

TEST(CsvColumns, HeadersOfCommonExportsFindTheirFields) {
  struct Case {
    const char* what;
    std::string header;
    char delimiter;
    std::array<std::string, 14> expected;  // first .. salutation
  };
  // The second header holds home and work columns side by side. The work ones are expected even
  // where the home ones stand first, as with the addresses, so position in the header does not
  // decide.
  const Case cases[] = {
      {"a phone's contacts export",
       "Name,Given Name,Additional Name,Family Name,Nickname,Organization 1 - Name,"
       "Organization 1 - Title,E-mail 1 - Value,Phone 1 - Type,Phone 1 - Value,Address 1 - Street,"
       "Address 1 - City,Address 1 - Region,Address 1 - Postal Code,Address 1 - Country",
       ',',
       {"", "Given Name", "Family Name", "Organization 1 - Title", "Organization 1 - Name",
        "Address 1 - Street", "Address 1 - City", "Address 1 - Region", "Address 1 - Postal Code",
        "Phone 1 - Value", "", "", "", ""}},
      {"a mail program's export",
       "First Name,Last Name,Display Name,Nickname,Primary Email,Work Phone,Home Phone,"
       "Mobile Number,Home Address,Home City,Home State,Home ZipCode,Work Address,Work City,"
       "Work State,Work ZipCode,Job Title,Department,Organization,Notes",
       ',',
       {"", "First Name", "Last Name", "Job Title", "Organization", "Work Address", "Work City",
        "Work State", "Work ZipCode", "Work Phone", "", "", "", ""}},
      {"a spreadsheet with semicolons",
       "Customer number;Last name;First name;Company;Address line 1;City;State/Province;"
       "ZIP/Postal code;Telephone;Comments;Salutation",
       ';',
       {"", "First name", "Last name", "", "Company", "Address line 1", "City", "State/Province",
        "ZIP/Postal code", "Telephone", "Customer number", "", "Comments", "Salutation"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Only the semicolon case starts with a byte order mark. Comparing the header cells then also
    // shows that the mark's bytes do not stay in the first cell.
    const std::string bom = c.delimiter == ';' ? "\xEF\xBB\xBF" : "";
    const CsvTable t = readCsv(bom + c.header + "\r\n");
    ASSERT_EQ(t.fatal.text, "");
    EXPECT_EQ(t.delimiter, c.delimiter);
    EXPECT_EQ(t.byteOrderMark, !bom.empty());
    EXPECT_EQ(t.header, split(c.header, c.delimiter));
    EXPECT_EQ(fieldsOf(t.header), c.expected);
  }
}

TEST(CsvColumns, TheEarlierNameWinsAndTheOtherIsNamed) {
  const ColumnChoice c = chooseColumns({"Home Phone", "Business Phone", "Last"}, {});
  // Column 1, "Business Phone", wins over column 0: "earlier" is the order in which the chooser
  // prefers names, not their order in the header.
  EXPECT_EQ(c.column[9], 1);
  ASSERT_EQ(c.notes.size(), 1u);
  EXPECT_NE(c.notes[0].text.find("\"Home Phone\" is not used"), std::string::npos);
}

TEST(CsvColumns, MapNamesTheRestAndRefusals) {
  // A map pairs a field number with a header cell, and letter case does not matter. "Phone" would
  // match field 9 by itself, so this also sets a map against a match.
  const ColumnChoice mapped = chooseColumns({"Nachname", "Telefon", "Phone"}, {{2, "nachname"}, {9, "TELEFON"}});
  EXPECT_EQ(mapped.refusal, "");
  EXPECT_EQ(mapped.column[2], 0);
  EXPECT_EQ(mapped.column[9], 1) << "the mapped column comes before the matched one";
  EXPECT_EQ(fieldNamed("zip"), 8);
  EXPECT_EQ(fieldNamed("Last Name"), 2);
  // Fields start at 1, which leaves 0 free to mean an unknown name.
  EXPECT_EQ(fieldNamed("colour"), 0);

  struct Case {
    std::vector<std::string> header;
    std::vector<std::pair<int, std::string>> maps;
    const char* refusal;
  };
  // "Last" and "last" count as the same name, and the message numbers columns from 1, unlike the
  // column array. The third header has a usable column, yet a map to an absent one still refuses
  // it.
  const Case cases[] = {
      {{"Colour", "Size"}, {}, "no column of the header is a field of the list"},
      {{"Last", "City", "last"}, {}, "the header names \"last\" twice (columns 1 and 3)"},
      {{"Last"}, {{4, "Firm"}}, "--map names the column \"Firm\""},
  };
  for (const Case& c : cases) {
    const ColumnChoice r = chooseColumns(c.header, c.maps);
    EXPECT_NE(r.refusal.find(c.refusal), std::string::npos) << r.refusal;
  }
  EXPECT_NE(chooseColumns({"Colour"}, {}).refusal.find("Last: last lastname"), std::string::npos)
      << "the refusal lists the names understood";
}

TEST(CsvReader, QuotingLinesAndEncodings) {
  const CsvTable t = readCsv(
      "Last,Company,Street\n"
      "Smith,\"Acme, \"\"Best\"\" Inc.\",\"1 Main St\nSuite 2\"\n"
      "\n"
      ",,\n"
      "Jones,Beta,2 Elm\r\n"
      "Short\n");
  ASSERT_EQ(t.fatal.text, "");
  ASSERT_EQ(t.rows.size(), 3u) << "blank rows are skipped";
  EXPECT_EQ(t.rows[0].cells, (std::vector<std::string>{"Smith", "Acme, \"Best\" Inc.", "1 Main St\nSuite 2"}));
  EXPECT_EQ(t.rows[0].line, 2);
  EXPECT_EQ(t.rows[1].line, 6) << "a row's line counts the lines of quoted breaks before it";
  EXPECT_EQ(t.rows[2].cells, (std::vector<std::string>{"Short"}));

  // The comma in the data row must not sway the choice of delimiter or cut the cell.
  const CsvTable tabs = readCsv("Last\tCity\nSmith\tSpringfield, IL\n");
  EXPECT_EQ(tabs.delimiter, '\t');
  EXPECT_EQ(tabs.rows[0].cells[1], "Springfield, IL");

  // A lone FC byte is not valid UTF-8, so the text is read as Windows-1252 and the cell comes out
  // as the UTF-8 pair C3 BC. This is noted as a problem, not a fatal error, and the rows are still
  // there.
  const CsvTable latin1 = readCsv("Last\nM\xFCller\n");
  EXPECT_EQ(latin1.encoding, Encoding::Windows1252);
  EXPECT_EQ(latin1.rows[0].cells[0], "M\xC3\xBCller");
  ASSERT_EQ(latin1.problems.size(), 1u);
  EXPECT_EQ(latin1.problems[0].text, "not UTF-8: read as Windows-1252");
  EXPECT_EQ(readCsv("Last\nM\xC3\xBCller\n").encoding, Encoding::Utf8);
}

TEST(CsvReader, BadInputStopsWithItsLine) {
  struct Case {
    const char* what;
    std::string bytes;
    int line;
    const char* text;
  };
  // The explicit length of 9 keeps the zero byte and what follows it; without it the string would
  // end after "A". For both quote cases the expected line is the one where the quote opens, not
  // where reading stopped.
  const Case cases[] = {
      {"binary", std::string("Last\nA\0B\n", 9), 2, "holds zero bytes"},
      {"an overlong line", "Last\nok\n" + std::string(kMaxLine + 1, 'x') + "\n", 3,
       "a line longer than"},
      {"an unbalanced quote", "Last,City\nSmith,\"Springfield\nJones,Elm\n", 2,
       "never closed"},
      {"a quote that runs away", "Last\n\"" + std::string(kMaxValue / 100, 'y') + "\n" +
           [] {
             std::string s;
             // Each pass adds 100 bytes with its line break, 70,000 in all, to the value still
             // open. The lines stay short, so it is the value's limit that is met.
             for (int i = 0; i < 700; ++i) s += std::string(99, 'z') + "\n";
             return s;
           }(),
       2, "a value longer than"},
  };
  for (const Case& c : cases) {
    const CsvTable t = readCsv(c.bytes);
    EXPECT_EQ(t.fatal.line, c.line) << c.what;
    EXPECT_NE(t.fatal.text.find(c.text), std::string::npos) << c.what << ": " << t.fatal.text;
  }
  // A header line of 0 means no header was found, so callers can test it before touching the
  // header cells. Blank lines before a header are skipped but still counted, hence 3 below.
  EXPECT_EQ(readCsv("").headerLine, 0);
  const CsvTable headerOnly = readCsv("\n\nLast,First\n");
  EXPECT_EQ(headerOnly.headerLine, 3);
  EXPECT_TRUE(headerOnly.rows.empty());
}

}  // namespace
}  // namespace interchange
