// The merge of a name into form lines: every marker, the room a value gets, the marker order,
// the phone and zip display, and lines that hold no marker.
#include "tav/mrgeform/merge_fields.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "lib/form/auto_fields.h"
#include "support/headless.h"

namespace {

const std::string kBar = "\xB3";  // a vertical line: the end of a value's room

tav::NameFields amanda() {
  tav::NameFields f;
  f[1] = "Amanda";
  f[2] = "Jones";
  f[3] = "Director";
  f[4] = "Acme Corporation";
  f[5] = "12 Elm St";
  f[6] = "Boston";
  f[7] = "MA";
  f[8] = "021081234";
  f[9] = "5551234";
  f[10] = "K1";
  f[11] = "Thank you";
  f[12] = "VIP";
  f[13] = "Dear Amanda";
  return f;
}

std::string trimmed(std::string s) {
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

// A line whose text starts at the column.
std::string at(int column, const std::string& text) {
  return std::string(static_cast<std::size_t>(column - 1), ' ') + text;
}

// The text in a box of the width, closed by a vertical line.
std::string boxed(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text + kBar;
}

struct Case {
  const char* what;
  std::string line;
  std::string merged;  // the line after merging, without trailing blanks
  std::vector<std::pair<int, std::string>> changes = {};  // fields that differ from amanda()
};

class MergeFields : public ::testing::Test {
 protected:
  tav::MergeValues valuesFor(const tav::NameFields& name) {
    tav::ListSettings list;
    list.PHONEMASK = tav::defaultPhoneMask();
    list.MAILMASK = tav::defaultMailMask();
    return tav::mergeValues(name, list, clock_);
  }

  testsupport::HeadlessMachine machine_;
  platform::FixedClock clock_{platform::DateTime{1989, 3, 7}};
};

TEST_F(MergeFields, LaysEachValueOverItsMarker) {
  const std::vector<Case> cases = {
      {"every marker in its own box",
       boxed("&DATE", 19) + boxed("&NAME", 15) + boxed("&TITLE", 10),
       boxed("March 7, 1989", 19) + boxed("Amanda Jones", 15) + boxed("Director", 10)},
      {"address markers", boxed("&COMPANY", 20) + boxed("&STREET", 10) + boxed("&CITY", 30),
       boxed("Acme Corporation", 20) + boxed("12 Elm St", 10) +
           boxed("Boston, MA  02108-1234", 30)},
      {"message, comment, salutation, phone",
       boxed("&MESSAGE", 10) + boxed("&COMMENT", 8) + boxed("&SALUTATION", 11) +
           boxed("&PHONE", 15),
       boxed("Thank you", 10) + boxed("VIP", 8) + boxed("Dear Amanda", 11) +
           boxed("(   ) 555-1234", 15)},
      {"small letters", "Dear &Name:", "Dear Amanda Jones"},
      {"letters right after a marker", "&NAMES and more", "Amanda Jonesore"},
      {"misspelt or cut markers stay", "&NAM &ADRESS &PHON & Co", "&NAM &ADRESS &PHON & Co"},
      {"no marker at all", "Plain " + kBar + " text", "Plain " + kBar + " text"},
      {"blanks after a marker are written over", "&NAME" + std::string(20, ' ') + "|end",
       "Amanda Jones" + std::string(13, ' ') + "|end"},
      {"a line character cuts the value", "&NAME" + kBar + "x", "John " + kBar + "x",
       {{1, "John"}}},
      {"the trailing blanks of a value are not written", "&CITYxyz", "Bostonyz",
       {{7, ""}, {8, ""}}},
      {"zip of five digits, blank state", "&CITY", "Boston  02108", {{7, "  "}, {8, "02108"}}},
      {"empty city: the marker only is blanked", "&CITY.", "     .", {{6, ""}}},
      {"a value beginning with @ is not printed", "&TITLE" + kBar, "      " + kBar,
       {{3, "@secret"}}},
      {"empty title", "x&TITLEy", "x      y", {{3, ""}}},
      {"phone longer than the mask keeps its first digits", "&PHONE", "(123) 456-7890",
       {{9, "12345678901234"}}},
      {"empty phone shows the delimiters", boxed("&PHONE", 15), boxed("(   )    -", 15),
       {{9, ""}}},
      {"the date twice with room", "&DATE" + at(9, "&DATE"), "March 7, 1989March 7, 1989"},
      {"a date covering the start of the next marker", "&DATE" + at(5, "&DATE"),
       "March 7, 1989E"},
      {"markers next to each other go in the fixed order", "&TITLE&COMPANY", "DirectorOMPANY"},
      {"a later kind on the left is replaced last", "&COMPANY&TITLE", "Acme Corporation"},
      {"a value holding a marker gets it replaced", "&MESSAGE", "March 7, 1989",
       {{11, "&DATE today"}}},
      {"a value holding its own marker ends", "&MESSAGE!", "&MESSAGE!", {{11, "&MESSAGE"}}},
  };
  for (const Case& c : cases) {
    tav::NameFields name = amanda();
    for (const auto& [field, text] : c.changes) name[static_cast<std::size_t>(field)] = text;
    std::string line = c.line;
    tav::mergeLine(line, valuesFor(name));
    EXPECT_EQ(trimmed(line), c.merged) << c.what;
    EXPECT_LE(line.size(), 200u) << c.what;
  }
}

TEST_F(MergeFields, EmptyNameBlanksEveryMarker) {
  tav::NameFields empty;
  std::string line;
  std::string expected;
  for (std::string_view marker : tav::kMergeMarkers) {
    if (marker == "&DATE" || marker == "&PHONE") continue;
    line += std::string(marker) + kBar;
    expected += std::string(marker.size(), ' ') + kBar;
  }
  tav::mergeLine(line, valuesFor(empty));
  EXPECT_EQ(trimmed(line), expected);
}

TEST_F(MergeFields, NothingIsWrittenPastColumn200) {
  const tav::MergeValues values = valuesFor(amanda());
  std::string line = at(193, "&COMPANY");
  tav::mergeLine(line, values);
  EXPECT_EQ(line, at(193, "Acme Cor"));

  tav::NameFields noCompany = amanda();
  noCompany[4].clear();
  line = at(193, "&COMPANY");
  tav::mergeLine(line, valuesFor(noCompany));
  EXPECT_EQ(line, std::string(200, ' '));

  // A marker cut by the line's end is no marker; cells past 200 are never looked at.
  const std::string cut = at(195, "&COMPANY");
  line = cut;
  tav::mergeLine(line, values);
  EXPECT_EQ(line, cut);

  // A line without "&" keeps its length; one with a marker at its end gets the whole value.
  line = "No ampersand";
  tav::mergeLine(line, values);
  EXPECT_EQ(line, "No ampersand");
  line = "Sincerely, &NAME";
  tav::mergeLine(line, values);
  EXPECT_EQ(trimmed(line), "Sincerely, Amanda Jones");
  EXPECT_EQ(line.size(), 200u);
}

TEST_F(MergeFields, MergesALineOfTheFormText) {
  form::FormGrid text;
  text.assignRow(5, kBar + " To: &name" + at(20, kBar));
  text.assignRow(6, "R&D department");
  tav::mergeLine(text, 5, valuesFor(amanda()));
  tav::mergeLine(text, 6, valuesFor(amanda()));
  EXPECT_EQ(text.trimmedRow(5), kBar + " To: Amanda Jones" + at(13, kBar));
  EXPECT_EQ(text.trimmedRow(6), "R&D department");
}

}  // namespace

namespace {

TEST_F(MergeFields, ValuesCutAtTheirRoomAreNotedAndNoOthers) {
  tav::NameFields name = amanda();
  name[3] = "@hidden title that is long";
  const tav::MergeValues values = valuesFor(name);
  // The company (16) in 10 cells before a line, at column 195 (6 cells to column 200), the
  // name in room enough, the "@" title (never printed) and the city's trailing blanks.
  std::string line = boxed("&COMPANY", 10) + " &NAME" + std::string(20, ' ') + "&TITLE &CITY";
  line.resize(194, ' ');
  line += "&DATE";
  std::vector<tav::MergeCut> cuts;
  tav::mergeLine(line, values, &cuts);
  EXPECT_EQ(cuts, (std::vector<tav::MergeCut>{{"&DATE", 6, 13}, {"&COMPANY", 10, 16}}));
  EXPECT_TRUE(tav::holdsMergeMarker("x &name"));
  EXPECT_FALSE(tav::holdsMergeMarker("Smith & Sons"));
}

}  // namespace

namespace {

// The cells a value is laid over are marked as the name's, and only those; a later value's
// room runs on over an earlier value's accented letters (codes above 126), never over the
// form's own line characters. The field table never takes a merged 250 for a field.
TEST_F(MergeFields, MarksTheCellsOfTheNameAndTheirRoomRunsOverThem) {
  tav::NameFields name = amanda();
  name[1] = "J\x81rgen";  // Jürgen
  name[2] = "M\x81ller";
  name[4] = "\xFA\xFA\xFA";  // a company of three middle dots
  form::FormGrid text;
  text.assignRow(1, "&COMPANY &NAME          " + kBar);
  tav::mergeLine(text, 1, valuesFor(name));
  EXPECT_EQ(text.trimmedRow(1), "\xFA\xFA\xFA      J\x81rgen M\x81ller  " + kBar);
  for (int c = 1; c <= 25; ++c) {
    const bool merged = (c >= 1 && c <= 8) || (c >= 10 && c <= 22);
    EXPECT_EQ(text.fromName(1, c), merged) << "column " << c;
  }
  EXPECT_TRUE(form::findFields(text, 1).empty());
  // "&NAME" merged first lays a "ü" in the company's way; the company's room runs over it.
  form::FormGrid overlap;
  overlap.assignRow(1, "&COMPANY&NAME");
  name[4] = "Acme Widgets Inc";
  tav::mergeLine(overlap, 1, valuesFor(name));
  EXPECT_EQ(overlap.trimmedRow(1), "Acme Widgets Inc\x81ller");
  // Any other write makes the cells the form's own again.
  overlap.setCell(1, 1, 'X');
  overlap.replace(1, 2, "YZ");
  EXPECT_FALSE(overlap.fromName(1, 1) || overlap.fromName(1, 2) || overlap.fromName(1, 3));
  EXPECT_TRUE(overlap.fromName(1, 4));
  overlap.deleteCell(1, 1);
  EXPECT_TRUE(overlap.fromName(1, 3) && !overlap.fromName(1, 2));
  overlap.insertBlank(1, 1);
  EXPECT_TRUE(overlap.fromName(1, 4) && !overlap.fromName(1, 1) && !overlap.fromName(1, 3));
}

}  // namespace
