// "tav --print": the same bytes as the print run at the desk for the same names and answers,
// the range and the conditions that pick the names, the address block that closes up, one
// file per name, the cut values reported, the dry run, the bad input that prints nothing,
// and PDF destinations: one page per name, one PDF per name, nothing under the name of a PDF
// whose print failed.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "lib/form/form_file.h"
#include "list_fixture.h"
#include "print_command_run.h"
#include "list_run.h"
#include "platform/file_size_limit.h"
#include "support/formula_record.h"
#include "support/pdf_probe.h"
#include "tav/commands/command_lines.h"

namespace {

namespace fs = std::filesystem;

class PrintCommand : public tav::testing::ListOnDisk {
 protected:
  void SetUp() override {
    tav::NameFields carter = name("Bob", "Carter", "", "62701", "");
    carter[5] = "1 Elm Street";
    makeList({name("Ann", "Baker", "Acme", "62750", "K1"), carter,
              name("Cy", "Adams", "Adams & Sons Incorporated", "62799", "K3"),
              name("Di", "Zorn", "Zeta Works", "10001", "K4")});
  }

  // The invoice: merge markers (one of them with room for 20 characters before a line), a
  // numeric field, a formula over two numbers of the text, and a rule 90 columns long that
  // makes the form wider than a portrait page.
  void writeInvoice() const {
    form::FormGrid text;
    const std::vector<std::string> rows = {
        "&DATE",
        "&NAME",
        "&COMPANY            \xB3",
        "&STREET",
        "&CITY",
        "",
        "Qty    3  Price 2.50  Note \xFAT\xFA\xFA\xFA",
        std::string(90, '\xC4'),
        "Total",
        "\xDA\xC4\xC4\xBF \xB0\xB1\xB2"};
    for (std::size_t i = 0; i < rows.size(); ++i) text.assignRow(static_cast<int>(i) + 1, rows[i]);
    const std::vector<form::Formula> formulas = {testsupport::makeFormula(
        'M', 'C', 2, {9, 7, 16}, {7, 5, 9}, {7, 17, 21})};
    writeFile("INVOICE.ZRK", form::formFileBytes(text, static_cast<int>(rows.size()), 90, formulas));
  }

  // The bytes the run at the desk sends: P, [F]orm, last names A..Z, the form, non-stop with
  // the margin and lines per page, then for every name Y to recalculate, the mode, Ready, and
  // the landscape answer when the run asks it.
  std::string atTheDesk(const std::string& mode, const std::string& landscape, int margin,
                        int lines, int names) {
    std::string keys = "P F L \"A\" Enter \"Z\" Enter \"INVOICE\" Enter N " +
                       std::to_string(margin) + " \"" + std::to_string(lines) + "\" Enter ";
    for (int k = 0; k < names; ++k) {
      keys += "Idle Y " + mode + " R " + landscape + " Idle*30 ";
    }
    { tavtest::ListRun run(dir, keys); }
    std::string bytes = readFile("LPT1.PRN");
    fs::remove(dir.path() / "LPT1.PRN");
    return bytes;
  }

  // Runs "tav --print args..."; standard output and error are kept in out_ and err_.
  int command(const std::vector<std::string>& args) {
    testsupport::HeadlessMachine hm;  // the clock of the desk's run, 31 December 1989
    const tavtest::PrintCommandRun run = tavtest::runPrintCommand(args);
    out_ = run.out;
    err_ = run.err;
    return run.status;
  }

  std::string printedTo(const std::string& file) {
    if (!fs::exists(dir.path() / file)) return "<nothing>";
    std::string bytes = readFile(file);
    fs::remove(dir.path() / file);
    return bytes;
  }

  // Makes the list again with these names.
  void remakeList(const std::vector<tav::NameFields>& names) {
    fs::remove(dir.path() / "Contacts.Dat");
    fs::remove(dir.path() / "CONTACTS.IDX");
    makeList(names);
  }

  std::string out_, err_;
};

TEST_F(PrintCommand, SendsTheBytesOfTheRunAtTheDeskForTheSameAnswers) {
  writeInvoice();
  struct Case {
    std::string mode;
    std::string landscape;  // the answer at the desk ("" when the run does not ask)
    int margin;
    int lines;
  };
  const std::vector<Case> cases = {
      {"L", "Y", 2, 3}, {"L", "N", 0, 0}, {"O", "", 3, 4}, {"T", "", 0, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode + c.landscape);
    const std::string desk = atTheDesk(c.mode, c.landscape, c.margin, c.lines, 4);
    std::vector<std::string> args = {"INVOICE",        "--range",
                                     "last:A..Z",      "--mode",
                                     c.mode,           "--margin",
                                     std::to_string(c.margin), "--lines",
                                     std::to_string(c.lines),  "--to",
                                     "CMD.PRN"};
    if (c.landscape == "Y") args.push_back("--landscape");
    ASSERT_EQ(command(args), 0) << err_;
    const std::string printed = printedTo("CMD.PRN");
    EXPECT_EQ(printed, desk);
    EXPECT_NE(printed.find("Adams & Sons Incorp"), std::string::npos);
    EXPECT_NE(printed.find("$7.50"), std::string::npos) << "recalculated";
    EXPECT_NE(printed.find("December 31, 1989"), std::string::npos);
  }
  // The cut company is reported in every run (here the last, in Translate mode), and the
  // run ends with what went where.
  EXPECT_EQ(err_, "ADAMS, K3: &COMPANY kept 20 of 25 characters\ntav: 4 names to CMD.PRN\n");
  command({"INVOICE", "--where", "last=zorn", "--to", "CMD.PRN"});
  EXPECT_EQ(err_, "tav: INVOICE.ZRK is wider than 80 columns and prints portrait (--landscape "
                  "turns the page)\ntav: 1 name to CMD.PRN\n");
}

// A form of one line: the last names of the names printed, in the order printed.
std::string lastNamesPrinted(const std::string& bytes) {
  std::string names;
  std::istringstream in(bytes);
  for (std::string line; std::getline(in, line, '\f');) {
    if (line.size() >= 2) names += (names.empty() ? "" : " ") + line.substr(0, line.size() - 2);
  }
  return names;
}

TEST_F(PrintCommand, RangesOfEachIndexWithOpenEndsAndConditionsPickTheNames) {
  tav::NameFields noLast = name("Eve", "", "Acme", "62710", "K5");
  writeFile("LAST.ZRK", "&NAME\r\n");
  remakeList({name("Ann", "Baker", "Acme", "62750", "K1"), name("Bob", "Carter", "", "62701", ""),
            name("Cy", "Adams", "Adams & Sons", "62799", "K3"),
            name("Di", "Zorn", "Zeta Works", "10001", "K4"), noLast});
  struct Case {
    std::vector<std::string> options;
    std::string names;  // as printed, in order
  };
  const std::vector<Case> cases = {
      {{}, "Eve Cy Adams Ann Baker Bob Carter Di Zorn"},
      {{"--range", "last:B.."}, "Ann Baker Bob Carter Di Zorn"},
      {{"--range", "last:..c"}, "Eve Cy Adams Ann Baker Bob Carter"},
      {{"--range", "last:ad"}, "Cy Adams"},
      {{"--range", "company:ACME..ADAMS"}, "Ann Baker Eve Cy Adams"},
      {{"--range", "zip:627..627"}, "Bob Carter Eve Ann Baker Cy Adams"},
      {{"--range", "zip:62750.."}, "Ann Baker Cy Adams"},
      {{"--range", "key:..K3"}, "Bob Carter Ann Baker Cy Adams"},
      {{"--range", "K"}, "Bob Carter Ann Baker Cy Adams Di Zorn Eve"},
      {{"--where", "company~ac", "--where", "zip=62750"}, "Ann Baker"},
      {{"--where", "COMPANY~a", "--where", "last~a"}, "Cy Adams Ann Baker"},
      {{"--where", "company="}, "Bob Carter"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"LAST", "--mode", "O", "--to", "OUT.PRN"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    SCOPED_TRACE(::testing::PrintToString(c.options));
    ASSERT_EQ(command(args), 0) << err_;
    EXPECT_EQ(lastNamesPrinted(printedTo("OUT.PRN")), c.names);
  }
}

TEST_F(PrintCommand, SkippingBlankLinesClosesUpTheAddressBlock) {
  writeFile("LABEL.ZRK", "&NAME\r\n&COMPANY\r\n&STREET\r\n&CITY\r\n\r\nEnd\r\n");
  ASSERT_EQ(command({"LABEL", "--mode", "O", "--where", "last~er", "--to", "OUT.PRN"}), 0);
  const std::string asAtTheDesk = printedTo("OUT.PRN");
  EXPECT_EQ(asAtTheDesk, "Ann Baker\r\nAcme\r\n\r\nSpringfield  62750\r\n\r\nEnd\r\n\f"
                         "Bob Carter\r\n\r\n1 Elm Street\r\nSpringfield  62701\r\n\r\nEnd\r\n\f");
  ASSERT_EQ(command({"LABEL", "--mode", "O", "--where", "last~er", "--to", "OUT.PRN",
                     "--skip-blank-lines", "--lines", "3"}),
            0);
  // Only the lines that held markers close up; the blank line of the form stays, and the
  // lines left out do not count for the page.
  EXPECT_EQ(printedTo("OUT.PRN"), "Ann Baker\r\nAcme\r\nSpringfield  62750\r\n\f\r\nEnd\r\n\f"
                                  "Bob Carter\r\n1 Elm Street\r\nSpringfield  62701\r\n\f\r\n"
                                  "End\r\n\f");
}

TEST_F(PrintCommand, SplitWritesOneFilePerNameNamedByKeyElseLastName) {
  writeFile("LAST.ZRK", "&NAME\r\n");
  remakeList({name("Ann", "Baker", "Acme", "1", "K/1"), name("Bob", "Carter", "", "2", ""),
            name("Cy", "Carter", "", "3", ""), name("Di", "Zorn", "", "4", "..x")});
  fs::create_directory(dir.path() / "out");
  writeFile("out/Carter.prn", "an old print\r\n");
  ASSERT_EQ(command({"LAST", "--mode", "O", "--split", "out", "--to", "ignored.pdf.prn"}), 0)
      << err_;
  std::vector<std::string> files;
  for (const auto& f : fs::directory_iterator(dir.path() / "out")) {
    files.push_back(f.path().filename().string());
  }
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"Carter-2.prn", "Carter.prn", "K_1.prn", "_.x.prn"}));
  EXPECT_EQ(readFile("out/K_1.prn"), "Ann Baker\r\n\f");
  EXPECT_EQ(readFile("out/Carter.prn"), "Bob Carter\r\n\f") << "the old file replaced";
  EXPECT_EQ(readFile("out/Carter-2.prn"), "Cy Carter\r\n\f");
  EXPECT_FALSE(fs::exists(dir.path() / "ignored.pdf.prn"));
}

TEST_F(PrintCommand, SplitNamesKeepTheirLettersAndSayWhichCollided) {
  writeFile("LAST.ZRK", "&NAME\r\n");
  // Code page 437: \x81 ü, \x9A Ü, \xE1 ß, \x9C £.
  remakeList({name("Ann", "M\x81ller", "", "1", ""), name("Bob", "M\x9ALLER", "", "2", ""),
              name("Cy", "Stra\xE1" "e", "", "3", ""), name("Di", "Pound\x9C", "", "4", "")});
  ASSERT_EQ(command({"LAST", "--mode", "O", "--split", "out"}), 0) << err_;
  std::vector<std::string> files;
  for (const auto& f : fs::directory_iterator(dir.path() / "out")) {
    files.push_back(f.path().filename().string());
  }
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"MÜLLER-2.prn", "Müller.prn", "Pound_.prn",
                                             "Straße.prn"}));
  EXPECT_EQ(err_, "MÜLLER: Müller.prn is an earlier name's file; written as MÜLLER-2.prn\n"
                  "tav: 4 names, 4 files in out\n");
}

TEST_F(PrintCommand, ADryRunListsTheNamesAndTheCutsAndPrintsNothing) {
  writeInvoice();
  ASSERT_EQ(command({"INVOICE", "--range", "last:A..B", "--dry-run", "--to", "OUT.PRN"}), 0);
  EXPECT_EQ(out_, "ADAMS, K3\nBAKER, K1\n");
  EXPECT_EQ(err_, "ADAMS, K3: &COMPANY kept 20 of 25 characters\n"
                  "tav: 2 names would print; nothing was sent (--dry-run)\n");
  EXPECT_EQ(printedTo("OUT.PRN"), "<nothing>");
}

TEST_F(PrintCommand, BadInputGetsItsMessageAndStatusAndPrintsNothing) {
  writeInvoice();
  writeFile("CUT.ZRK", std::string("Zor Form  M\x05\x00\x50\x00\x01\x00", 17) +
                           std::string("\xFF\xFF\x00\x00", 4) + std::string(27, ' '));
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string message;  // the start of the last line on standard error
  };
  const std::vector<Case> cases = {
      {{"NOFORM"}, 2, "tav: NOFORM.ZRK: not found"},
      {{"CUT"}, 2, "tav: CUT.ZRK: Damaged form file"},
      {{"INVOICE", "Nolist"}, 2, "tav: Nolist.Dat: not found"},
      {{"INVOICE", "--range", "last:M..C"}, 1, "tav --print: --range last:M..C: Invalid range."},
      {{"INVOICE", "--range", "zip:1234567890"}, 1, "tav --print: --range zip:1234567890: range"},
      {{"INVOICE", "--range", "town"}, 1, "tav --print: --range town: unknown range"},
      {{"INVOICE", "--where", "town~x"}, 1, "tav --print: --where town~x: unknown field"},
      {{"INVOICE", "--where", "zip"}, 1, "tav --print: --where zip: \"zip\" is neither"},
      {{"INVOICE", "--mode", "X"}, 1, "tav --print: --mode: X not in"},
      {{"INVOICE", "--margin", "12"}, 1, "tav --print: --margin:"},
      {{"INVOICE", "--colour"}, 1, "tav --print: The following argument"},
      {{}, 1, "tav --print: FORM is required"},
      {{"INVOICE", "--range", "last:Q..R"}, 1, "tav: no names matched the range"},
      {{"INVOICE", "--where", "city~Paris"}, 1, "tav: no names matched the conditions"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--to", "OUT.PRN"});
    SCOPED_TRACE(::testing::PrintToString(args));
    EXPECT_EQ(command(args), c.status);
    EXPECT_NE(err_.find(c.message), std::string::npos) << err_;
    EXPECT_EQ(printedTo("OUT.PRN"), "<nothing>");
  }
}

TEST_F(PrintCommand, ADamagedOrMissingIndexIsUnreadableAndLeftAsItWas) {
  writeInvoice();
  std::string index = readFile("CONTACTS.IDX");
  index.resize(index.size() - 100);
  writeFile("CONTACTS.IDX", index);
  EXPECT_EQ(command({"INVOICE", "--to", "OUT.PRN"}), 2);
  EXPECT_NE(err_.find("CONTACTS.IDX"), std::string::npos) << err_;
  EXPECT_EQ(readFile("CONTACTS.IDX"), index) << "nothing written";

  writeFile("CONTACTS.IDX", std::string(512, 'x'));
  EXPECT_EQ(command({"INVOICE", "--to", "OUT.PRN"}), 2);
  EXPECT_NE(err_.find("not an index file"), std::string::npos) << err_;

  fs::remove(dir.path() / "CONTACTS.IDX");
  EXPECT_EQ(command({"INVOICE", "--to", "OUT.PRN"}), 2);
  EXPECT_NE(err_.find("CONTACTS.IDX: not found"), std::string::npos) << err_;
  EXPECT_FALSE(fs::exists(dir.path() / "CONTACTS.IDX"));
  EXPECT_EQ(printedTo("OUT.PRN"), "<nothing>");
}

TEST_F(PrintCommand, ADestinationThatFailsEndsWithStatus3AndWhatWasSent) {
  writeFile("LAST.ZRK", "&NAME\r\n");
  EXPECT_EQ(command({"LAST", "--mode", "O", "--to", (dir.path() / "no/such/dir/out.prn").string()}),
            3);
  EXPECT_NE(err_.find("no/such/dir/out.prn: cannot be opened: No such file or directory; 0 of 4 "
                      "names were sent before it failed, at ADAMS, K3"),
            std::string::npos)
      << err_;
  // A split file that cannot be made: the names before it are in their files.
  fs::create_directories(dir.path() / "out" / "Carter.prn" / "in the way");
  EXPECT_EQ(command({"LAST", "--mode", "O", "--split", "out"}), 3);
  EXPECT_NE(err_.find("2 of 4 names were sent before it failed, at CARTER"), std::string::npos)
      << err_;
  EXPECT_EQ(readFile("out/K1.prn"), "Ann Baker\r\n\f");
  // A print file whose disk fills up in the middle of a LaserJet run: the command's own
  // failure, not a question nobody can answer, after the names whose forms are whole.
  {
    platform::FileSizeLimit full(300);
    EXPECT_EQ(command({"LAST", "--to", "full.prn"}), 3);
  }
  EXPECT_NE(err_.find("tav: LPT1 = full.prn: DOS error 57 (device I/O error): File too large; "
                      "3 of 4 names were sent before it failed, at "),
            std::string::npos)
      << err_;
  EXPECT_EQ(fs::file_size(dir.path() / "full.prn"), 300u);
  // A command that fails once it has taken the whole run.
  EXPECT_EQ(command({"LAST", "--mode", "O", "--to", "|cat > /dev/null; exit 1"}), 3);
  EXPECT_NE(err_.find("DOS error 25 (device fault): the command failed (exit status 1); the "
                      "command was given 4 of 4 names and did not end well\n"),
            std::string::npos)
      << err_;
  // A command that is not there is never started, and its package is named.
  const std::string path = ::getenv("PATH");
  ::setenv("PATH", dir.path().c_str(), 1);
  const int status = command({"LAST", "--mode", "O", "--to", "|lp -d office"});
  ::setenv("PATH", path.c_str(), 1);
  EXPECT_EQ(status, 3);
  EXPECT_EQ(err_, "tav: LPT1 = |lp -d office: DOS error 68 (device unavailable): lp: command not "
                  "found (it comes with the package cups-client); nothing was printed\n");
  EXPECT_EQ(command({"LAST", "--mode", "O", "--to", "pdf|/no/lpr"}), 3);
  EXPECT_NE(err_.find(": /no/lpr: command not found (it comes with the package cups-bsd); "
                      "nothing was printed\n"),
            std::string::npos)
      << err_;
}

// The files of a folder, hidden ones (a PDF's temporary file) included.
std::vector<std::string> filesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& f : fs::directory_iterator(folder)) {
    names.push_back(f.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(PrintCommand, APdfHasAPageForEachNameAndASplitOnePdfPerName) {
  writeFile("DEAR.ZRK", "Dear &NAME\r\n&COMPANY\r\n");
  const std::vector<std::string> merged = {"Dear Cy Adams", "Dear Ann Baker", "Dear Bob Carter"};
  ASSERT_EQ(command({"DEAR", "--range", "last:..C", "--to", "names.pdf"}), 0) << err_;
  ASSERT_EQ(testsupport::pdfPages(dir.path() / "names.pdf"), 3);
  EXPECT_EQ(err_, "tav: 3 names, 3 pages to names.pdf\n");
  ASSERT_EQ(command({"DEAR", "--range", "last:..C", "--to", "pdf|cat > piped.pdf"}), 0) << err_;
  EXPECT_EQ(err_, "tav: 3 names, 3 pages to pdf|cat > piped.pdf (it ended well)\n");
  ASSERT_EQ(command({"DEAR", "--range", "last:..C", "--to", "|cat > piped.prn"}), 0) << err_;
  EXPECT_EQ(err_, "tav: 3 names to |cat > piped.prn (it ended well)\n");
  fs::remove(dir.path() / "piped.pdf");
  for (int page = 1; page <= 3; ++page) {
    const std::string text = testsupport::pdfText(dir.path() / "names.pdf", page);
    for (int other = 1; other <= 3; ++other) {
      EXPECT_EQ(text.find(merged[static_cast<std::size_t>(other - 1)]) != std::string::npos,
                other == page)
          << "page " << page << ": " << text;
    }
  }
  EXPECT_NE(testsupport::pdfText(dir.path() / "names.pdf", 1).find("Adams & Sons Incorp"),
            std::string::npos);

  // A split print to either PDF destination: a PDF of one page per name in the folder, and
  // nothing at the destination itself.
  for (const std::string to : {"ignored.pdf", "pdf|cat > piped.pdf"}) {
    SCOPED_TRACE(to);
    fs::remove_all(dir.path() / "out");
    ASSERT_EQ(command({"DEAR", "--range", "last:..C", "--split", "out", "--to", to}), 0) << err_;
    EXPECT_EQ(filesIn(dir.path() / "out"),
              (std::vector<std::string>{"Carter.pdf", "K1.pdf", "K3.pdf"}));
    EXPECT_EQ(err_, "tav: 3 names, 3 files in out\n");
    const std::vector<std::pair<std::string, std::string>> files = {
        {"K3.pdf", merged[0]}, {"K1.pdf", merged[1]}, {"Carter.pdf", merged[2]}};
    for (const auto& [file, text] : files) {
      EXPECT_EQ(testsupport::pdfPages(dir.path() / "out" / file), 1) << file;
      const std::string printed = testsupport::pdfText(dir.path() / "out" / file);
      EXPECT_NE(printed.find(text), std::string::npos) << file << ": " << printed;
      EXPECT_EQ(printed.find("Dear", printed.find("Dear") + 1), std::string::npos) << file;
    }
    EXPECT_FALSE(fs::exists(dir.path() / "ignored.pdf"));
    EXPECT_FALSE(fs::exists(dir.path() / "piped.pdf"));
  }
}

TEST_F(PrintCommand, APdfThatFailsMidRunLeavesItsNameAsItWas) {
  writeFile("DEAR.ZRK", "Dear &NAME\r\n&COMPANY\r\n");
  std::vector<tav::NameFields> many;
  for (int n = 1; n <= 60; ++n) {
    many.push_back(name("Pat", "Name" + std::to_string(100 + n), "Company", "62700", ""));
  }
  remakeList(many);
  writeFile("old.pdf", "the last good print");
  const std::vector<std::string> before = filesIn(dir.path());
  {
    // A disk that fills up while the pages are written: the document's temporary file
    // cannot grow past 8 KB, a score of pages or so.
    platform::FileSizeLimit full(8192);
    EXPECT_EQ(command({"DEAR", "--to", "old.pdf"}), 3);
  }
  EXPECT_NE(err_.find("tav: LPT1 = old.pdf: DOS error 57 (device I/O error): File too large; "),
            std::string::npos)
      << err_;
  EXPECT_NE(err_.find(" of 60 names were sent before it failed, at NAME1"), std::string::npos)
      << "mid-run: " << err_;
  EXPECT_NE(err_.find("; old.pdf was not written\n"), std::string::npos) << err_;
  EXPECT_EQ(readFile("old.pdf"), "the last good print");
  EXPECT_EQ(filesIn(dir.path()), before) << "no temporary file left";

  // A command that fails once it has the finished document.
  EXPECT_EQ(command({"DEAR", "--to", "pdf|cat > /dev/null; exit 1"}), 3);
  EXPECT_NE(err_.find("DOS error 25 (device fault): the command failed (exit status 1); the "
                      "command was given 60 of 60 names and did not end well\n"),
            std::string::npos)
      << err_;
}

}  // namespace
