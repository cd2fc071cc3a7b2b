// F7 and the printer codes of the designer: the codes loaded from ZRK.CFG at start-up, the
// window listing the file's entries beside their font keys, the not-found message, and a
// damaged file shown without harm. The file is looked for in the current directory.
#include <gtest/gtest.h>

#include "designer_run.h"
#include "support/temp_dir.h"

namespace tebtest {
namespace {

using testsupport::ScopedCwd;
using testsupport::TempDir;

// 20 header lines, then the entry lines, then the closing comma line.
std::string codeFile(const std::vector<std::string>& entries) {
  std::string s;
  for (int i = 1; i <= 20; ++i) s += "Header line " + std::to_string(i) + "\r\n";
  for (const std::string& e : entries) s += e + "\r\n";
  return s + ",\r\n";
}

std::string padded(std::string s, std::size_t width) {
  s.resize(width, ' ');
  return s;
}

// A run of the designer in dir: F7, a key, back to the edit loop. The F7 window is frame 2
// (after the start-up pause and the edit loop's first wait).
struct CodesRun {
  ScopedCwd cwd;
  DesignerRun run;
  explicit CodesRun(const TempDir& dir) : cwd(dir.path()), run("F7 'x'") {}
  const platform::Frame& window() { return run.frames().at(2); }
};

TEST(PrinterCodesKey, ListsTheEntriesBesideTheirKeys) {
  TempDir dir;
  std::vector<std::string> entries = {
      "\x1b(s3B,Bold on",
      "  \"\x1b&d0D, under\" , \"Underline, with a comma\"",
      std::string(45, 'C') + "," + std::string(40, 'D'),
  };
  for (int i = 4; i <= 20; ++i) entries.push_back("CODE" + std::to_string(i) + ",Entry " + std::to_string(i));
  dir.write("ZRK.CFG", codeFile(entries));
  CodesRun codes(dir);
  const platform::Frame& f = codes.window();

  EXPECT_EQ(rowText(f, 2, 1, 54), "╔[ZRK.Cfg's Printer Control Codes.  Press a key . . .]");
  EXPECT_EQ(f.row(25, 2, 73),
            "[We print:  Description (34 characters)   Printer Code (30 characters) ]");
  struct Row {
    int row;
    std::string text;  // columns 2-79
  };
  const std::vector<Row> rows = {
      {4, "Alt - 1 (\x93) " + padded("Bold on", 34) + "  " + padded("\x1b(s3B", 30)},
      {5, "Alt - 2 (\x94) " + padded("Underline, with a comma", 34) + "  " +
              padded("\x1b&d0D, under", 30)},
      {6, "Alt - 3 (\x95) " + std::string(34, 'D') + "  " + std::string(30, 'C')},
      {13, "Alt - 0 (\x9c) " + padded("Entry 10", 34) + "  " + padded("CODE10", 30)},
      {14, "Alt -F1 (\x9d) " + padded("Entry 11", 34) + "  " + padded("CODE11", 30)},
      {22, "Alt -F9 (\xa5) " + padded("Entry 19", 34) + "  " + padded("CODE19", 30)},
      {23, "Alt-F10 (\xa6) " + padded("Entry 20", 34) + "  " + padded("CODE20", 30)},
  };
  for (const Row& r : rows) EXPECT_EQ(f.row(r.row, 2, 79), r.text) << r.row;
  EXPECT_EQ(f.attr(4, 2), 15);
  EXPECT_EQ(f.row(24, 2, 79), std::string(78, ' '));

  // The codes loaded at start-up: 40 characters each, the long one cut.
  const prtline::PrinterCodes& loaded = codes.run.designer.printerCodes;
  EXPECT_EQ(loaded[1], padded("\x1b(s3B", 40));
  EXPECT_EQ(loaded[3], std::string(40, 'C'));
  EXPECT_EQ(loaded[20], padded("CODE20", 40));

  // Any key goes back to the edit loop, which draws its screen again.
  EXPECT_FALSE(codes.run.ended);
  EXPECT_EQ(rowText(codes.run.last(), 24, 2, 9), "F1=Help ");
}

TEST(PrinterCodesKey, WithoutTheFileShowsTheNotFoundMessage) {
  TempDir dir;
  CodesRun codes(dir);
  const platform::Frame& f = codes.window();
  EXPECT_EQ(f.row(13, 10, 69), "ZRK.Cfg not found on this drive/directory.  Press a key. . .");
  EXPECT_EQ(f.row(4, 2, 79), std::string(78, ' '));
  EXPECT_EQ(rowText(f, 25, 1, 3), "╚══");  // no heading
  const std::vector<platform::ToneRecord>& tones = codes.run.hm.terminal().tones();
  ASSERT_FALSE(tones.empty());
  EXPECT_EQ(tones.back(), (platform::ToneRecord{0, 0}));  // the beep
  EXPECT_EQ(codes.run.designer.printerCodes, prtline::blankPrinterCodes());
  EXPECT_EQ(rowText(codes.run.last(), 24, 2, 9), "F1=Help ");
}

TEST(PrinterCodesKey, AFileThatEndsEarlyOrIsBinaryIsShownAsFarAsItGoes) {
  struct Case {
    const char* what;
    std::string bytes;
    std::size_t entries;
  };
  std::string binary;
  for (int i = 0; i < 4096; ++i) binary += static_cast<char>((i * 37 + 11) % 256);
  // The last entry line is the file's last line, and is not used.
  std::string unclosed = codeFile({"A,first", "B,second"});
  unclosed.resize(unclosed.size() - 5);
  const std::vector<Case> cases = {
      {"header only", "one\r\ntwo\r\n", 0},
      {"two entries, no closing line", unclosed, 1},
      {"binary", binary, 0},
  };
  for (const Case& c : cases) {
    TempDir dir;
    dir.write("ZRK.CFG", c.bytes);
    CodesRun codes(dir);
    EXPECT_FALSE(codes.run.ended) << c.what;
    const platform::Frame& f = codes.window();
    EXPECT_EQ(f.row(25, 2, 11), "[We print:") << c.what;
    for (std::size_t i = 0; i < 20; ++i) {
      const bool shown = f.row(4 + static_cast<int>(i), 2, 4) == "Alt";
      EXPECT_EQ(shown, i < c.entries) << c.what << " entry " << i + 1;
    }
  }
}

}  // namespace
}  // namespace tebtest
