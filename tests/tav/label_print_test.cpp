// "tav --print --labels": one name's form on each label of a sheet, across then down, a new
// sheet when one is full, --start-at on a sheet begun before; the same places in the print
// file as the emulated printer reads it and in the PDF; the sheet text, the mode and the form
// that a sheet refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "list_fixture.h"
#include "list_run.h"
#include "print_command_run.h"
#include "platform/pcl/interpreter.h"
#include "support/pdf_probe.h"

namespace {

namespace fs = std::filesystem;

constexpr double kDotsPerPoint = 300.0 / 72.0;

// The 3 x 10 Letter sheet in dots, written out here rather than taken from the table: a label
// 2.625 x 1 in, one every 2.75 in across and 1 in down, the first 3/16 in from the left edge
// and 1/2 in from the top.
struct Cell {
  double left, top, right, bottom;
};
Cell letterCell(int n) {
  const int column = n % 3, row = n / 3;
  const double left = 56.25 + column * 825, top = 150 + row * 300;
  return {left, top, left + 787.5, top + 300};
}

// Where a word begins, in dots from the sheet's corner, and its text.
struct Mark {
  double x, y;  // the left edge, and the top (PDF) or the baseline (print file)
  std::string text;
};

// The pages a print file makes on the emulated printer, each as its words: the runs of
// letters and digits, placed by their first character.
class Words final : public pcl::PageSink {
 public:
  void page(const pcl::Page& p) override {
    std::vector<Mark> words;
    float lastX = -1000, lastY = -1000;
    for (const pcl::Glyph& g : p.glyphs) {
      const bool letter = g.ch > ' ' && g.ch < 127;
      const bool next = g.y == lastY && g.x > lastX && g.x - lastX < 31;
      if (letter && next && !words.empty()) {
        words.back().text += static_cast<char>(g.ch);
      } else if (letter) {
        words.push_back({g.x, g.y, std::string(1, static_cast<char>(g.ch))});
      }
      if (letter) {
        lastX = g.x;
        lastY = g.y;
      } else {
        lastY = -1000;
      }
    }
    pages.push_back(words);
  }
  std::vector<std::vector<Mark>> pages;
};

class LabelPrint : public tav::testing::ListOnDisk {
 protected:
  // n names, "Ann Name01" .. in last-name order, each with a street.
  void makeNames(int n) {
    std::vector<tav::NameFields> names;
    for (int i = 1; i <= n; ++i) {
      const std::string number = (i < 10 ? "0" : "") + std::to_string(i);
      tav::NameFields f = name("Ann", "Name" + number, "", "627" + number, "K" + number);
      f[5] = number + " Elm Street";
      names.push_back(f);
    }
    makeList(names);
    writeFile("LABEL.ZRK", "&NAME\r\n&STREET\r\n&CITY\r\n");
  }

  int command(const std::vector<std::string>& args) {
    const tavtest::PrintCommandRun run = tavtest::runPrintCommand(args);
    err_ = run.err;
    return run.status;
  }

  // The PDF's words on each page, in dots.
  std::vector<std::vector<Mark>> pdfPages(const std::string& file) {
    std::vector<std::vector<Mark>> pages;
    const int n = testsupport::pdfPages(dir.path() / file);
    for (int p = 1; p <= n; ++p) {
      std::vector<Mark> words;
      for (const testsupport::PdfWord& w : testsupport::pdfWords(dir.path() / file, p)) {
        words.push_back({w.xMin * kDotsPerPoint, w.yMin * kDotsPerPoint, w.text});
      }
      pages.push_back(words);
    }
    return pages;
  }

  std::vector<std::vector<Mark>> printFilePages(const std::string& file) {
    Words words;
    pcl::Interpreter printer(pcl::kLetter, words);
    printer.feed(readFile(file));
    printer.finish();
    return words.pages;
  }

  std::string err_;
};

const Mark* find(const std::vector<Mark>& words, const std::string& text) {
  for (const Mark& w : words) {
    if (w.text == text) return &w;
  }
  return nullptr;
}

// That each name's first word ("Ann" before it, "Name07" its last name, its street number
// under it) lies in the label it was given: cells[k] for the k-th name.
void expectInCells(const std::vector<Mark>& words, const std::vector<std::pair<int, int>>& names) {
  for (const auto& [number, cell] : names) {
    const std::string text = std::string("Name") + (number < 10 ? "0" : "") + std::to_string(number);
    SCOPED_TRACE(text + " in label " + std::to_string(cell + 1));
    const Mark* w = find(words, text);
    ASSERT_NE(w, nullptr);
    const Cell c = letterCell(cell);
    EXPECT_GE(w->x, c.left + 4 * 30 - 2) << "after \"Ann \"";
    EXPECT_LE(w->x, c.left + 4 * 30 + 2);
    EXPECT_GT(w->y, c.top);
    EXPECT_LT(w->y, c.top + 50) << "on the label's first line";
  }
}

TEST_F(LabelPrint, ThirtyNamesFillOneSheetEachInItsLabelInThePdfAndThePrintFile) {
  makeNames(31);
  ASSERT_EQ(command({"LABEL", "--labels", "letter-3x10", "--range", "last:..NAME30", "--to",
                     "labels.pdf"}),
            0)
      << err_;
  ASSERT_EQ(command({"LABEL", "--labels", "letter-3x10", "--range", "last:..NAME30", "--to",
                     "labels.prn"}),
            0)
      << err_;
  const auto pdf = pdfPages("labels.pdf");
  const auto prn = printFilePages("labels.prn");
  ASSERT_EQ(pdf.size(), 1u);
  ASSERT_EQ(prn.size(), 1u);
  std::vector<std::pair<int, int>> all;
  for (int i = 1; i <= 30; ++i) all.push_back({i, i - 1});
  expectInCells(pdf[0], all);
  expectInCells(prn[0], all);
  // The same places both ways: the PDF's word box begins where the printer put the glyph, its
  // top the same ascent above the baseline for every word.
  ASSERT_EQ(prn[0].size(), pdf[0].size());
  const double ascent = find(prn[0], "Name01")->y - find(pdf[0], "Name01")->y;
  for (const Mark& p : prn[0]) {
    const bool there = std::any_of(pdf[0].begin(), pdf[0].end(), [&](const Mark& d) {
      return d.text == p.text && std::abs(d.x - p.x) < 1 && std::abs(p.y - d.y - ascent) < 1;
    });
    EXPECT_TRUE(there) << p.text << " at " << p.x << ", " << p.y;
  }
  // The label's lines go down 1/6 inch each.
  const Mark* street = find(prn[0], "Elm");
  ASSERT_NE(street, nullptr);
  EXPECT_EQ(street->y, find(prn[0], "Name01")->y + 50);
}

TEST_F(LabelPrint, AFullSheetGoesOnToTheNextAndStartAtUsesASheetBegunBefore) {
  makeNames(31);
  ASSERT_EQ(command({"LABEL", "--labels", "letter-3x10", "--to", "all.pdf"}), 0) << err_;
  const auto all = pdfPages("all.pdf");
  ASSERT_EQ(all.size(), 2u);
  expectInCells(all[1], {{31, 0}});
  EXPECT_EQ(find(all[1], "Name30"), nullptr);

  // A sheet given by its measures is on the printer's paper.
  ::setenv("ZOR_PAPER", "letter", 1);
  ASSERT_EQ(command({"LABEL", "--labels", "3x10:2.625x1@2.75x1+0.1875,0.5", "--start-at", "29",
                     "--range", "last:..NAME03", "--to", "late.prn"}),
            0)
      << err_;
  const auto late = printFilePages("late.prn");
  ASSERT_EQ(late.size(), 2u);
  expectInCells(late[0], {{1, 28}, {2, 29}});
  expectInCells(late[1], {{3, 0}});

  ASSERT_EQ(command({"LABEL", "--labels", "letter-3x10", "--start-at", "29", "--dry-run"}), 0);
  EXPECT_NE(err_.find("31 names would print on 2 sheets of letter-3x10 labels; nothing was sent"),
            std::string::npos)
      << err_;

  // A name whose merged values run on past the label is printed and reported.
  ASSERT_EQ(command({"LABEL", "--labels", "3x10:0.8x1", "--range", "last:..NAME01", "--to",
                     "narrow.prn"}),
            0);
  EXPECT_NE(err_.find("NAME01, K01: runs past its label: the form is 1.8 x 0.5 in (18 columns, "
                      "3 lines); a label is 0.8 x 1 in"),
            std::string::npos)
      << err_;
}

TEST_F(LabelPrint, TheRunAtTheDeskLaysTheSameSheetsUnderZorLabels) {
  makeNames(4);
  ::setenv("ZOR_PAPER", "letter", 1);
  ASSERT_EQ(command({"LABEL", "--labels", "2x2:4x2", "--to", "CMD.PRN"}), 0) << err_;
  // P, [F]orm, last names A..Z, the form, non-stop without margin or page length, then for
  // every name Y to recalculate, LaserJet, Ready.
  std::string keys = "P F L \"A\" Enter \"Z\" Enter \"LABEL\" Enter N 0 \"0\" Enter ";
  for (int k = 0; k < 4; ++k) keys += "Idle Y L R Idle*30 ";
  ::setenv("ZOR_LABELS", "2x2:4x2", 1);
  { tavtest::ListRun run(dir, keys); }
  ::unsetenv("ZOR_LABELS");
  const std::string desk = readFile("LPT1.PRN");
  EXPECT_EQ(desk, readFile("CMD.PRN"));
  EXPECT_EQ(printFilePages("LPT1.PRN").size(), 1u);
  fs::remove(dir.path() / "LPT1.PRN");

  // A sheet nobody knows, a form larger than its label, the Other mode: each is said on the
  // bottom line and nothing prints.
  writeFile("TALL.ZRK", "&NAME\r\n2\r\n3\r\n4\r\n5\r\n");
  const std::vector<std::vector<std::string>> refusals = {
      {"letter-99", "LABEL", "Idle Y L R Idle*30 ", "ZOR_LABELS: unknown sheet \"letter-99\""},
      {"3x10:2.625x0.5", "TALL", "Idle Y L R Idle*30 ", "Too big for a label: the form is"},
      {"2x2:4x2", "LABEL", "Idle Y O Idle*30 ", "print in LaserJet mode only"},
  };
  for (const auto& r : refusals) {
    SCOPED_TRACE(r[0]);
    ::setenv("ZOR_LABELS", r[0].c_str(), 1);
    tavtest::ListRun run(dir, "P F L \"A\" Enter \"Z\" Enter \"" + r[1] + "\" Enter N 0 \"0\" Enter " +
                                  r[2]);
    ::unsetenv("ZOR_LABELS");
    const bool said = std::any_of(run.frames().begin(), run.frames().end(), [&](const auto& f) {
      return tavtest::rowText(f, 25).find(r[3]) != std::string::npos;
    });
    EXPECT_TRUE(said);
    EXPECT_FALSE(fs::exists(dir.path() / "LPT1.PRN"));
  }
}

TEST_F(LabelPrint, BadSheetsModesAndFormsAreRefusedAndPrintNothing) {
  makeNames(3);
  ::setenv("ZOR_PAPER", "a4", 1);
  writeFile("TALL.ZRK", "&NAME\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n\r\n\r\n");
  writeFile("WIDE.ZRK", "&NAME\r\n" + std::string(27, 'W') + "\r\n");
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{"LABEL", "--labels", "letter-99"}, "--labels letter-99: unknown sheet \"letter-99\""},
      {{"LABEL", "--labels", "3x10:2x0.1"}, "smaller than one line"},
      {{"LABEL", "--labels", "3x10:2by1"}, "is neither a sheet"},
      {{"LABEL", "--labels", "3x10:2.625x1@2.75x1+0.1875,0.5"},
       "do not fit on a4 paper, 8.267 x 11.693 in"},
      {{"LABEL", "--labels", "letter-3x10", "--start-at", "31"}, "the sheet has labels 1 to 30"},
      {{"LABEL", "--labels", "letter-3x10", "--start-at", "0"}, "the sheet has labels 1 to 30"},
      {{"LABEL", "--start-at", "2"}, "--start-at counts labels; it needs --labels"},
      {{"LABEL", "--labels", "letter-3x10", "--mode", "O"}, "the O mode cannot"},
      {{"LABEL", "--labels", "letter-3x10", "--mode", "t"}, "the T mode cannot"},
      {{"LABEL", "--labels", "letter-3x10", "--landscape"}, "cannot go with --landscape"},
      {{"LABEL", "--labels", "a4-3x8", "--split", "out"}, "cannot go with --split"},
      {{"TALL", "--labels", "letter-3x10"},
       "TALL.ZRK: does not fit a letter-3x10 label: the form is 0.5 x 1.167 in (5 columns, 7 "
       "lines); a label is 2.625 x 1 in"},
      {{"WIDE", "--labels", "letter-3x10"}, "(27 columns, 2 lines)"},
      {{"WIDE", "--labels", "letter-3x10", "--dry-run"}, "(27 columns, 2 lines)"},
      {{"LABEL", "--labels", "letter-3x10", "--margin", "9"}, ""},  // 9 + 17 columns fit
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--to", "out.pdf"});
    SCOPED_TRACE(::testing::PrintToString(args));
    const int status = command(args);
    if (c.message.empty()) {
      EXPECT_EQ(status, 0) << err_;
      fs::remove(dir.path() / "out.pdf");
      continue;
    }
    EXPECT_EQ(status, 1);
    EXPECT_NE(err_.find(c.message), std::string::npos) << err_;
    EXPECT_FALSE(fs::exists(dir.path() / "out.pdf"));
  }
}

}  // namespace
