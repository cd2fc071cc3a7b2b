// Loading PRNCODES from ZRK.CFG: the header, the entry lines, the stop rules, damaged files;
// the lines of the designer's F7 list.
#include "lib/prtline/prn_codes.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "lib/prtline/code_list.h"
#include "lib/prtline/line_output.h"
#include "support/headless.h"
#include "support/temp_dir.h"

namespace prtline {
namespace {

using namespace std::string_literals;
using testsupport::HeadlessMachine;
using testsupport::TempWorkDir;

// Every line it makes holds text, so none of them can count as the empty line that the list
// program looks for. Passing fewer than kHeaderLines gives a short header, and passing "\n" as end
// gives a file without carriage returns.
std::string header(int lines = kHeaderLines, const std::string& end = "\r\n") {
  std::string h;
  for (int i = 1; i <= lines; ++i)
    h += "Codes for the office laser, line " + std::to_string(i) + end;
  return h;
}

// Entry lines 1..n: code "\x1b(s<k>B", description "Font <k>".
std::string entries(int n) {
  std::string e;
  for (int k = 1; k <= n; ++k) {
    // The code holds no comma, so the first comma on the line is the one that parts it from the
    // description.
    e += "\x1b(s" + std::to_string(k) + "B,Font " + std::to_string(k) + "\r\n";
  }
  return e;
}

// Gives a code the form it has in PrinterCodes: cut to kCodeLength first, then filled with blanks.
// "\x1b(s1B" is 5 characters and gains 35 blanks to reach 40.
std::string padded(const std::string& code) {
  std::string c = code.substr(0, kCodeLength);
  c.resize(kCodeLength, ' ');
  return c;
}

// Writes ZRK.CFG into a temporary work directory and loads it from there. The directory is
// declared before the machine, so it is set up first and removed last.
class CodeFile : public ::testing::Test {
 protected:
  // Each call replaces ZRK.CFG, so a test can load several files in turn, and codeListLines
  // afterwards reads the last one written. A failed load is reported but does not stop the test.
  PrinterCodes load(const std::string& contents, Program program = Program::Designer) {
    dir_.write("ZRK.CFG", contents);
    PrinterCodes codes;
    EXPECT_TRUE(loadPrinterCodes(kCodeFileName, codes, program));
    return codes;
  }
  // The number of entries that hold a code.
  static int used(const PrinterCodes& codes) {
    int n = 0;
    // Entries are numbered from 1, so element 0 is not looked at. The size check runs on every
    // call, which lets a test call this for that check alone.
    for (int k = 1; k <= kCodeCount; ++k) {
      EXPECT_EQ(codes[static_cast<std::size_t>(k)].size(), kCodeLength) << k;
      if (codes[static_cast<std::size_t>(k)] != std::string(kCodeLength, ' ')) ++n;
    }
    return n;
  }

  TempWorkDir dir_;
  HeadlessMachine hm_;
};

// The closing "," line is what makes entry 20 count: an entry is used only when another line
// follows it.
TEST_F(CodeFile, TwentyEntriesAndAClosingCommaLoadTwenty) {
  const PrinterCodes codes = load(header() + entries(20) + ",\r\n");
  EXPECT_EQ(used(codes), 20);
  EXPECT_EQ(codes[1], padded("\x1b(s1B"));
  EXPECT_EQ(codes[20], padded("\x1b(s20B"));
  // Alt-F10's marker prints entry 20.
  EXPECT_EQ(formLineBytes("\xA6x", "O", codes), "\x1b(s20B x\r\n");
}

TEST_F(CodeFile, TheStopRules) {
  struct Case {
    const char* what;
    std::string file;
    int loaded;
  };
  // The expected counts follow from two rules: an empty code ends the list, and the last line of
  // the file is not used. So three entries with nothing after them load 2, and five before the
  // end-of-file byte load 4, while four before ",empty" all load.
  const std::vector<Case> cases = {
      {"the 20th entry as the last line is not used", header() + entries(20), 19},
      {"the same without a line end", header() + entries(19) + "\x1b(s20B,Font 20", 19},
      {"an empty code stops the list", header() + entries(4) + ",empty\r\n" + entries(9), 4},
      {"an empty line stops the list", header() + entries(6) + "\r\n" + entries(9), 6},
      {"a quoted empty code stops the list", header() + entries(2) + "\"\",x\r\n" + entries(9), 2},
      {"a file that ends early", header() + entries(3), 2},
      {"a file shorter than its header", header(12), 0},
      {"an empty file", "", 0},
      {"more than 20 entries: 20 are read", header() + entries(25), 20},
      {"a DOS end-of-file byte ends the file", header() + entries(5) + "\x1a" + entries(9), 4},
      {"lines ended by LF alone", header(20, "\n") + "A,a\nB,b\n,\n", 2},
  };
  for (const Case& c : cases) EXPECT_EQ(used(load(c.file)), c.loaded) << c.what;
}

TEST_F(CodeFile, TheListProgramStopsSkippingTheHeaderAfterAnEmptyLine) {
  // A short header ended by an empty line: the list program takes the entries right after it,
  // the designer skips 20 lines whatever they hold.
  const std::string file = header(3) + "\r\n" + entries(19) + ",\r\n";
  // The list program passes 3 header lines and the empty one, then reads all 19 entries; the comma
  // line ends the list.
  EXPECT_EQ(used(load(file, Program::List)), 19);
  // The designer's 20 skipped lines are the 3 header lines, the empty one and entries 1 to 16,
  // which leaves 17, 18 and 19.
  EXPECT_EQ(used(load(file, Program::Designer)), 3);
  // A header whose first 19 lines are not empty is skipped alike.
  const std::string full = header(19) + "\r\n" + entries(20) + ",\r\n";
  EXPECT_EQ(load(full, Program::List), load(full, Program::Designer));
}

TEST_F(CodeFile, CodesAsWritten) {
  const PrinterCodes codes = load(header() +
                                  "  \"\x1b(s3B,\x1b&d0D\" , Bold, underlined\r\n"  // quoted comma
                                  "\x1b(s0B   ,Medium, with blanks\r\n"             // blanks after
                                  "\"  \x1b(10U  \",Quoted blanks\r\n" +
                                  std::string(60, 'L') + ",Long code\r\n" + ",\r\n");
  EXPECT_EQ(codes[1], padded("\x1b(s3B,\x1b&d0D"));
  // The blanks written after the code merge with the filling, so the stored entry looks the same
  // as one written without them.
  EXPECT_EQ(codes[2], padded("\x1b(s0B   "));
  EXPECT_EQ(codes[3], padded("  \x1b(10U  "));
  // 60 characters were written; only the first 40 are kept.
  EXPECT_EQ(codes[4], std::string(40, 'L'));
  // Blanks at either end are never sent; the marker's own blank follows.
  EXPECT_EQ(markerText(codes, 2), "\x1b(s0B ");
  // The quotes keep the leading blanks in the stored entry, but the marker drops them when it
  // prints.
  EXPECT_EQ(markerText(codes, 3), "\x1b(10U ");
  // Entry 5 is blank, and 0 and 21 lie outside the list; all three print just the marker's own
  // blank.
  EXPECT_EQ(markerText(codes, 5), " ");
  EXPECT_EQ(markerText(codes, 0), " ");
  EXPECT_EQ(markerText(codes, 21), " ");
}

TEST(CodeFileItems, CommaSeparatedItems) {
  struct Case {
    std::string line, code, description;
  };
  // Blanks before an item are dropped, but those between an unquoted item and its comma stay, so "
  // A  " gives "A  ". After a closing quote the text up to the comma is ignored, an unclosed quote
  // takes the rest of the line with its commas, and a third item is not read.
  const std::vector<Case> cases = {
      {"A,B", "A", "B"},
      {"   A  ,   B", "A  ", "B"},
      {"\"A,B\",C", "A,B", "C"},
      {"\"A,B\"junk,C", "A,B", "C"},
      {"\"unclosed, quote", "unclosed, quote", ""},
      {"A", "A", ""},
      {",B", "", "B"},
      {"", "", ""},
      {"A,\"B,C\",D", "A", "B,C"},
  };
  for (const Case& c : cases) {
    const CodeEntry e = parseEntryLine(c.line);
    EXPECT_EQ(e.code, c.code) << c.line;
    EXPECT_EQ(e.description, c.description) << c.line;
  }
}

TEST_F(CodeFile, AMissingFileLeavesEveryCodeBlank) {
  PrinterCodes codes;
  // An old value is put in first to show that a failed load still overwrites the codes with
  // blanks.
  codes[1] = "stale";
  EXPECT_FALSE(loadPrinterCodes(kCodeFileName, codes, Program::List));
  EXPECT_EQ(codes, blankPrinterCodes());
  // No file gives nullopt, which differs from the empty list of a file that holds no entries.
  EXPECT_EQ(codeListLines(kCodeFileName), std::nullopt);
}

TEST_F(CodeFile, DamagedFilesNeverCrash) {
  // A fixed seed gives the same bytes on every run, so a failure can be repeated.
  std::mt19937 random(8);
  std::string binary;
  for (int i = 0; i < 200000; ++i) binary += static_cast<char>(random() % 256);
  const std::string overlong = std::string(3'000'000, 'x') + "\r\n";
  const std::vector<std::string> files = {
      binary,
      header() + std::string(100000, '\0') + "\r\n" + entries(3) + ",\r\n",
      overlong + header(19) + std::string(5000, 'C') + "," + std::string(5000, 'D') + "\r\n,\r\n",
      header() + "\"" + std::string(100000, ',') + "\r\n" + ",\r\n",
  };
  for (const std::string& f : files) {
    const PrinterCodes codes = load(f);
    used(codes);  // every entry exactly 40 characters
    const auto lines = codeListLines(kCodeFileName);
    ASSERT_TRUE(lines.has_value());
    // 12 characters of key name and marker, 34 of description, 2 blanks and 30 of code make 78,
    // whatever the file holds.
    for (const std::string& l : *lines) EXPECT_EQ(l.size(), 78u);
  }
  // The overlong line counts as one header line; the long entry is cut.
  EXPECT_EQ(load(files[2])[1], std::string(40, 'C'));
}

TEST_F(CodeFile, TheF7LinesShowTheFileAsItIsNow) {
  // Entry 1 is cut off the front of the generated entries and replaced by the Bold line; entry 20
  // gets a description of 40 characters, too long for its column.
  dir_.write("ZRK.CFG", header() + "\x1b(s3B,Bold\r\n" + entries(19).substr(entries(1).size()) +
                            "\x1b(s20B," + std::string(40, 'd') + "\r\n,\r\n");
  const auto lines = codeListLines(kCodeFileName);
  ASSERT_TRUE(lines.has_value());
  ASSERT_EQ(lines->size(), 20u);
  EXPECT_EQ((*lines)[0],
            "Alt - 1 (\x93) Bold" + std::string(30, ' ') + "  \x1b(s3B" + std::string(25, ' '));
  // Index 9 is entry 10, shown as key 0; the function keys start at index 10. The marker byte is
  // 0x92 plus the entry number, so entry 10 has 0x9C and entry 20 has 0xA6.
  EXPECT_EQ((*lines)[9].substr(0, 12), "Alt - 0 (\x9C) ");
  EXPECT_EQ((*lines)[10].substr(0, 12), "Alt -F1 (\x9D) ");
  EXPECT_EQ((*lines)[18].substr(0, 12), "Alt -F9 (\xA5) ");
  EXPECT_EQ((*lines)[19],
            "Alt-F10 (\xA6) " + std::string(34, 'd') + "  \x1b(s20B" + std::string(24, ' '));
  // The list reads the file again each time.
  dir_.write("ZRK.CFG", header() + entries(2) + ",\r\n");
  EXPECT_EQ(codeListLines(kCodeFileName)->size(), 2u);
  // The file exists but ends inside its header, so the result is a list with no lines, not
  // nullopt.
  dir_.write("ZRK.CFG", header(5));
  EXPECT_EQ(codeListLines(kCodeFileName)->size(), 0u);
}

// The list shows less of a code than is stored: 30 characters of the 40 that a loaded entry keeps.
TEST(CodeListLine, CodesAreCutToThirtyAndDescriptionsToThirtyFour) {
  const std::string line = codeListLine(11, std::string(50, 'D'), std::string(50, 'C'));
  EXPECT_EQ(line, "Alt -F1 (\x9D) " + std::string(34, 'D') + "  " + std::string(30, 'C'));
}

}  // namespace
}  // namespace prtline
