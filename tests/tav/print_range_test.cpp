// P at the main menu, end to end: a range of names chosen on an index and printed through the
// form print run on LPT1 (a file or a command in the test's directory), byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "lib/form/form_file.h"
#include "lib/prtline/laser_line.h"
#include "lib/prtline/line_output.h"
#include "list_fixture.h"
#include "list_run.h"
#include "support/pdf_probe.h"

namespace {

namespace fs = std::filesystem;
using tavtest::rowText;

const std::string kField = "\xFAN\xFA\xFA";  // a numeric field of 4 cells

// The list program on a headless machine with LPT1 going to printer.
struct PrintRun {
  // body: what runs on the machine, the whole program when not given.
  PrintRun(const std::string& keys, const std::string& printer,
           const std::function<void(tav::ListProgram&)>& body = {})
      : hm(keys, settings(printer)) {
    ended = hm.run([this, &body] {
      if (body) {
        body(program);
      } else {
        status = program.run();
      }
    });
  }
  static platform::MachineSettings settings(const std::string& printer) {
    platform::MachineSettings s;
    s.vidType = 7;
    s.printer = printer;
    return s;
  }
  testsupport::HeadlessMachine hm;
  tav::ListProgram program{{}, tavtest::RunOptions::missingDesigner()};
  bool ended = false;
  int status = -1;

  const platform::Frame& last() { return hm.terminal().lastFrame(); }
  // The last frame whose row holds text.
  const platform::Frame* frameWith(int row, const std::string& text) {
    const auto& frames = hm.terminal().frames();
    for (auto f = frames.rbegin(); f != frames.rend(); ++f) {
      if (rowText(*f, row).find(text) != std::string::npos) return &*f;
    }
    return nullptr;
  }
};

class PrintRange : public tav::testing::ListOnDisk {
 protected:
  void SetUp() override {
    makeList({name("Ann", "Baker", "Acme", "12345", "K1"), name("Di", "Zorn", "Zeta", "", ""),
              name("Cy", "Adams", "Adco", "", ""), name("Bob", "Carter", "Cargo", "", "")});
    writeFile("LETTER.ZRK", "Dear &NAME\r\n&COMPANY\r\n\xC4\xC2\xC4\r\n\r\n");
  }
  std::string printer() const { return (dir.path() / "OUT.PRN").string(); }
  std::string printed() const {
    return fs::exists(dir.path() / "OUT.PRN") ? readFile("OUT.PRN") : "<nothing>";
  }
  // One merged copy in Other mode.
  static std::string copy(const std::string& name, const std::string& company) {
    return "Dear " + name + "\r\n" + company + "\r\n\xC4\xC2\xC4\r\n";
  }
};

// The keys from the menu to the first name's preview: P, [F]orm, last names from "from"
// through "through", the form, the options as they are offered.
std::string toPreview(const std::string& from, const std::string& through,
                      const std::string& form = "LETTER") {
  return "P F L \"" + from + "\" Enter \"" + through + "\" Enter \"" + form + "\" Enter Enter Enter " +
         "Enter ";
}
// Printing the form shown in mode, after the recalculation question, with the printer ready.
std::string printIn(const std::string& mode) { return "N " + mode + " R Idle*8 "; }

TEST_F(PrintRange, ThreeNamesInLastNameOrderPrintInOtherModeByteForByte) {
  // Adams, Baker and Carter lie in A..C; Zorn does not. The first is printed from the
  // preview with N, which makes the rest of the run non-stop.
  PrintRun run(toPreview("A", "C") + "N " + printIn("O") + "Idle " + printIn("O") + "Idle " +
                   printIn("O"),
               printer());
  EXPECT_EQ(printed(), copy("Cy Adams", "Adco") + "\f" + copy("Ann Baker", "Acme") + "\f" +
                           copy("Bob Carter", "Cargo") + "\f");
  const platform::Frame* progress = run.frameWith(24, "Printing # 3 of 3");
  ASSERT_NE(progress, nullptr);
  EXPECT_EQ(rowText(*progress, 24), std::string(29, ' ') + "Printing # 3 of 3" +
                                        std::string(34, ' '));
  EXPECT_EQ(rowText(run.last(), 25), tavtest::menuRow()) << "back at the menu";
}

TEST_F(PrintRange, LaserJetModeFramesEveryCopyAsAJob) {
  PrintRun run(toPreview("BAKER", "CARTER") + "P " + printIn("L") + "S " + "P " + printIn("L") +
                   "Q",
               printer());
  const prtline::PrinterCodes codes = prtline::blankPrinterCodes();
  const auto job = [&codes](const std::string& name, const std::string& company) {
    std::string out = "\x1b" "E" "\x1b(8U\x1b(s0p10h12v0s0b3T\x1b&l2E\x1b&a0R\x1b&a0l";
    for (const std::string& line : {"Dear " + name, company, std::string("\xC4\xC2\xC4")}) {
      out += prtline::renderLaserLine(line, codes);
    }
    return out + "\x1b" "E";
  };
  EXPECT_EQ(printed(), job("Ann Baker", "Acme") + job("Bob Carter", "Cargo"));
}

TEST_F(PrintRange, ThreeNamesToAPdfAreOneDocumentOfThreePages) {
  // Each name's form is a job of its own on the port; the run is one PDF.
  for (const std::string mode : {"O", "L"}) {
    SCOPED_TRACE(mode);
    const std::string pdf = (dir.path() / "Names.pdf").string();
    PrintRun run(toPreview("A", "C") + "N " + printIn(mode) + "Idle " + printIn(mode) + "Idle " +
                     printIn(mode),
                 pdf);
    ASSERT_EQ(testsupport::pdfPages(pdf), 3);
    // Once the document is complete, the bottom line says where it went.
    const platform::Frame* where = run.frameWith(25, "Printed 3 pages to ");
    ASSERT_NE(where, nullptr);
    EXPECT_NE(rowText(*where, 25).find("Names.pdf.  Press a key . . ."), std::string::npos)
        << rowText(*where, 25);
    const char* const names[] = {"Dear Cy Adams", "Dear Ann Baker", "Dear Bob Carter"};
    for (int page = 1; page <= 3; ++page) {
      const std::string text = testsupport::pdfText(pdf, page);
      EXPECT_NE(text.find(names[page - 1]), std::string::npos) << page << ": " << text;
      for (int other = 1; other <= 3; ++other) {
        if (other != page) {
          EXPECT_EQ(text.find(names[other - 1]), std::string::npos) << page;
        }
      }
    }
  }
}

TEST_F(PrintRange, EscWhilePrintingStopsWithNothingMoreSent) {
  // Esc after the first line: no more lines, no form feed; printing the same copy again
  // starts a whole new copy.
  PrintRun run(toPreview("ADAMS", "ADAMS") + "P N O R Idle Esc " + "P " + printIn("O") + "Q",
               printer());
  EXPECT_EQ(printed(), "Dear Cy Adams\r\n" + copy("Cy Adams", "Adco") + "\f");
}

TEST_F(PrintRange, AnotherKeyPausesUntilAKeyAndEscThereStopsToo) {
  PrintRun run(toPreview("ADAMS", "ADAMS") + "P N O R Idle x Enter Idle*4 " + "P N O R Idle x Esc Q",
               printer());
  EXPECT_EQ(printed(), copy("Cy Adams", "Adco") + "\f" + "Dear Cy Adams\r\n");
  const platform::Frame* pause = run.frameWith(25, "Press any key to continue  [Esc]=Quit");
  EXPECT_NE(pause, nullptr);
}

TEST_F(PrintRange, EachNameFillsOutItsOwnCopyAndRecalculates) {
  form::FormGrid text;
  text.assignRow(1, "Qty " + kField + "  Price " + kField);
  text.assignRow(2, "Total");
  form::Formula times;
  times.label = "Amount    ";
  times.function = 'M';
  times.format = 'F';
  times.decimals = 2;
  times.resultLine = 2;
  times.resultLeft = 7;
  times.resultRight = 16;
  times.firstLine = 1;
  times.firstLeft = 5;
  times.firstRight = 8;
  times.secondLine = 1;
  times.secondLeft = 17;
  times.secondRight = 20;
  const std::vector<form::Formula> formulas = {times};
  writeFile("ORDER.ZRK", form::formFileBytes(text, 2, 20, formulas));

  // Adams fills both fields in and recalculates before printing; Baker's copy comes from the
  // file again: its fields are unfilled and its total blank.
  PrintRun run(toPreview("A", "BAKER", "ORDER") + "Alt-F '3' Enter \"2.5\" Enter " +
                   "P Y O R Idle*4 S " + "P N O R Idle*4 Q",
               printer());
  EXPECT_EQ(printed(), "Qty 3     Price 2.5\r\nTotal" + std::string(7, ' ') + "7.50\r\n\f" +
                           "Qty " + std::string(4, ' ') + "  Price " + std::string(4, ' ') +
                           "\r\nTotal\r\n\f");
}

TEST_F(PrintRange, APrinterFailureReachesTheRunsTrapAndContinueSendsTheJobAgain) {
  // The printer command fails its first job (it takes it all, prints nothing and ends with
  // an error); the second time it prints.
  const std::string command =
      "|if [ -e tried ]; then cat >> OUT.PRN; else : > tried; cat > /dev/null; exit 1; fi";
  PrintRun run(toPreview("ADAMS", "ADAMS") + "P " + printIn("O") + "C Q", command);
  const platform::Frame* trap =
      run.frameWith(25, "Device (Printer/Disk) Error.  Check it out, then press: [C]ontinue");
  ASSERT_NE(trap, nullptr);
  EXPECT_EQ(rowText(*trap, 25, 1, 79),
            "Device (Printer/Disk) Error.  Check it out, then press: [C]ontinue or [Q]uit CT");
  EXPECT_EQ(printed(), copy("Cy Adams", "Adco") + "\f") << "the whole job once";
  const auto& tones = run.hm.terminal().tones();
  bool chimed = false;
  for (std::size_t i = 0; i + 1 < tones.size(); ++i) {
    chimed = chimed || (tones[i] == platform::ToneRecord{250, 2} &&
                        tones[i + 1] == platform::ToneRecord{150, 2});
  }
  EXPECT_TRUE(chimed);
}

TEST_F(PrintRange, QuitAtThePrinterTrapEndsTheProgramWithTheFilesClosed) {
  PrintRun run(toPreview("ADAMS", "ADAMS") + "P " + printIn("O") + "Q",
               "|cat > /dev/null; exit 1");
  EXPECT_TRUE(run.ended);
  EXPECT_EQ(run.status, 1);
  EXPECT_FALSE(run.program.data.isOpen());
  EXPECT_FALSE(run.program.index.isOpen());
}

TEST_F(PrintRange, ARangeWithoutNamesSaysSoAndPrintsNothing) {
  PrintRun run("P F L \"M\" Enter \"P\" Enter", printer());
  EXPECT_EQ(rowText(run.last(), 22, 2, 70),
            "No names found matching the range you specified.  Press a key . . . .");
  EXPECT_EQ(printed(), "<nothing>");
}

TEST_F(PrintRange, TheRangeIsCheckedBeforeTheScan) {
  PrintRun run("P F L Enter \"C\" Enter \"B\" Enter", printer());
  const platform::Frame* empty = run.frameWith(22, "Please enter something.");
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(rowText(*empty, 22, 2, 46), "Please enter something.  Press [F10] to Quit.");
  EXPECT_EQ(rowText(run.last(), 22, 2, 66),
            "Invalid range.  The 2nd must be greater than or equal to the 1st.");
  EXPECT_EQ(run.last().cursor.row, 8) << "the starting text is read again";
}

TEST_F(PrintRange, AMissingFormIsReportedAndAskedForAgain) {
  PrintRun run("P F L \"A\" Enter \"Z\" Enter \"NOFORM\" Enter", printer());
  EXPECT_EQ(rowText(run.last(), 20, 4, 56), "[NOFORM.ZRK] Not Found.  Press a key, then try again.");
  EXPECT_EQ(run.hm.terminal().tones().back(), (platform::ToneRecord{50, 3}));
  EXPECT_EQ(printed(), "<nothing>");
}

TEST_F(PrintRange, ADamagedFormIsRefusedWithItsReason) {
  writeFile("BAD.ZRK", "Zor Form  M\x05");  // the header cut short
  PrintRun run("P F L \"A\" Enter \"Z\" Enter \"BAD\" Enter", printer());
  EXPECT_EQ(rowText(run.last(), 20, 4, 51), "[BAD.ZRK] Damaged.  Press a key, then try again.");
  EXPECT_NE(rowText(run.last(), 25).find(std::string(form::kHeaderCutShort)), std::string::npos);
  EXPECT_EQ(printed(), "<nothing>");
}

TEST_F(PrintRange, ViewAndEditGoesThroughTheRangeUntilQuit) {
  PrintRun run("P V L \"A\" Enter \"C\" Enter F10 C F10 Q", printer());
  const platform::Frame* first = run.frameWith(25, "2 to go.   Press:   [C]ontinue       or      [Q]uit");
  ASSERT_NE(first, nullptr);
  EXPECT_NE(rowText(*first, 9).find("Cy"), std::string::npos) << "Adams first";
  const platform::Frame* second = run.frameWith(25, "1 to go.");
  ASSERT_NE(second, nullptr);
  EXPECT_NE(rowText(*second, 9).find("Ann"), std::string::npos);
  EXPECT_EQ(rowText(run.last(), 25), tavtest::menuRow()) << "Q stops before Carter";
  EXPECT_EQ(printed(), "<nothing>");
}

TEST_F(PrintRange, ANameGivenByTheCallerGoesStraightToTheFormPrint) {
  // The editor's and the view's print: no menu, no range.
  PrintRun run("\"LETTER\" Enter Enter Enter Enter P " + printIn("O") + "Q", printer(),
               [](tav::ListProgram& program) {
                 program.startUp();
                 std::vector<int> records = {0, 8};  // Zorn
                 program.PRINTRANGE(records);
               });
  EXPECT_EQ(printed(), copy("Di Zorn", "Zeta") + "\f") << run.last().text();
}

TEST(PrintRangeEmptyList, ShowsTheNoNamesNoticeAndPrintsNothing) {
  testsupport::TempDir dir;
  testsupport::ScopedCwd cwd(dir.path());
  PrintRun run("P", (dir.path() / "OUT.PRN").string());
  EXPECT_NE(rowText(run.last(), 25).find("No names found.   Press [Return] to return."), std::string::npos);
  EXPECT_FALSE(fs::exists(dir.path() / "OUT.PRN"));
}

}  // namespace
