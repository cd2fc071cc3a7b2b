// "teb --print": the bytes of F5 for the same form and answers (the form loaded with F4 in
// the designer on the headless terminal), the form that cannot be read, and a PDF: the page
// of the form, or nothing under its name when the print fails.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "designer_run.h"
#include "lib/form/form_file.h"
#include "platform/file_size_limit.h"
#include "support/pdf_probe.h"
#include "support/temp_dir.h"
#include "teb/command_lines.h"

namespace tebtest {
namespace {

namespace fs = std::filesystem;

class PrintCommandLine : public ::testing::Test {
 protected:
  testsupport::TempWorkDir dir;

  // A form of 66 lines (so a LaserJet page length is set) and 100 columns: a box, a shade, a
  // font marker whose code comes from ZRK.CFG, a field.
  void SetUp() override {
    form::FormGrid text;
    text.assignRow(1, "\xDA" + std::string(98, '\xC4') + "\xBF");
    text.assignRow(2, "\xB3 \x93" "Bold\x94 \xB0\xB1\xB2 Qty \xFAN\xFA\xFA");
    for (int line = 3; line <= 65; ++line) text.assignRow(line, "\xB3 line " + std::to_string(line));
    text.assignRow(66, "\xC0" + std::string(98, '\xC4') + "\xD9");
    dir.write("INV.ZRK", form::formFileBytes(text, 66, 100, {}));
    std::string codes;
    for (int i = 0; i < 20; ++i) codes += "header\r\n";
    codes += "\x1b(s3B,bold\r\n\x1b(s0B,plain\r\n,\r\n";
    dir.write("ZRK.CFG", codes);
  }

  // F4 and F5 in the designer: the bytes it sends for the mode and the landscape answer.
  std::string f5(const std::string& mode, const std::string& landscape) {
    { DesignerRun run("F4 \"INV\" Enter F5 " + mode + " D " + landscape + " Idle*80"); }
    std::string bytes = dir.read("LPT1.PRN");
    fs::remove(dir.path() / "LPT1.PRN");
    return bytes;
  }

  int command(std::vector<std::string> args) {
    args.insert(args.begin(), {"teb", "--print"});
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    std::ostringstream out, err;
    const int status = teb::printCommand(static_cast<int>(argv.size()), argv.data(), out, err);
    err_ = err.str();
    return status;
  }

  std::string err_;
};

TEST_F(PrintCommandLine, SendsTheBytesOfF5ForTheSameForm) {
  struct Case {
    std::string mode;
    std::string landscape;  // F5's answer, "" when it does not ask
    std::vector<std::string> options;
  };
  const std::vector<Case> cases = {
      {"L", "Y", {"--landscape"}}, {"L", "N", {}}, {"O", "", {"--mode", "o"}},
      {"T", "", {"--mode", "T"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode + c.landscape);
    const std::string desk = f5(c.mode, c.landscape);
    std::vector<std::string> args = {"inv", "--to", "CMD.PRN"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    ASSERT_EQ(command(args), 0) << err_;
    const std::string printed = dir.read("CMD.PRN");
    fs::remove(dir.path() / "CMD.PRN");
    EXPECT_EQ(printed, desk);
    EXPECT_NE(printed.find("\x1b(s3B"), std::string::npos) << "the codes of ZRK.CFG";
  }
}

TEST_F(PrintCommandLine, AFormThatCannotBeReadPrintsNothing) {
  dir.write("CUT.ZRK", std::string("Zor Form  M\x05\x00\x50\x00\x01\x00", 17));
  EXPECT_EQ(command({"NONE", "--to", "CMD.PRN"}), 2);
  EXPECT_EQ(err_, "teb: NONE.ZRK: not found\n");
  EXPECT_EQ(command({"cut", "--to", "CMD.PRN"}), 2);
  EXPECT_EQ(err_, "teb: CUT.ZRK: Damaged form file: header cut short\n");
  EXPECT_EQ(command({"INV", "--mode", "Q"}), 1);
  EXPECT_FALSE(dir.has("CMD.PRN"));
  EXPECT_FALSE(dir.has("LPT1.PRN"));
}

TEST_F(PrintCommandLine, APdfIsThePageOfTheFormOrNothingUnderItsName) {
  // Portrait: the 66 lines of the form are one page (the page length F5 sets holds them).
  const std::string portrait =
      "teb: INV.ZRK is wider than 80 columns and prints portrait (--landscape turns the page)\n";
  ASSERT_EQ(command({"INV", "--to", "form.pdf"}), 0) << err_;
  EXPECT_EQ(testsupport::pdfPages(dir.path() / "form.pdf"), 1);
  EXPECT_EQ(err_, portrait + "teb: INV.ZRK, 1 page to form.pdf\n");
  const std::string text = testsupport::pdfText(dir.path() / "form.pdf");
  EXPECT_NE(text.find("Bold"), std::string::npos) << text;
  EXPECT_NE(text.find("line 65"), std::string::npos) << text;

  const std::vector<std::string> before = dir.names();
  const std::string good = dir.read("form.pdf");
  {
    platform::FileSizeLimit full(2048);  // a disk that fills up under the document
    EXPECT_EQ(command({"INV", "--to", "form.pdf"}), 3);
  }
  EXPECT_EQ(err_, portrait +
                      "teb: LPT1 = form.pdf: DOS error 57 (device I/O error): File too large; "
                      "form.pdf was not written\n");
  EXPECT_EQ(dir.read("form.pdf"), good) << "the last whole PDF is kept";
  EXPECT_EQ(dir.names(), before) << "no temporary file left";

  EXPECT_EQ(command({"INV", "--to", "pdf|cat > /dev/null; exit 2"}), 3);
  EXPECT_EQ(err_, portrait +
                      "teb: LPT1 = pdf|cat > /dev/null; exit 2: DOS error 25 (device fault): "
                      "the command failed (exit status 2)\n");
}

// A form whose own text holds accented letters (é 130, ü 129) and a box: the PDF shows the
// letters in every mode, and the LaserJet job sends them as their Roman-8 codes (C5, CF).
TEST_F(PrintCommandLine, TheFormsOwnAccentedLettersShowOnThePage) {
  form::FormGrid text;
  text.assignRow(1, "\xDA\xC4\xC4\xC4\xBF");
  text.assignRow(2, "\xB3" "Caf\x82 M\x81ller \x93" "Bold");
  dir.write("CAFE.ZRK", form::formFileBytes(text, 2, 20, {}));
  for (const std::string mode : {"L", "O", "T"}) {
    SCOPED_TRACE(mode);
    ASSERT_EQ(command({"CAFE", "--mode", mode, "--to", "cafe.pdf"}), 0) << err_;
    const std::string page = testsupport::pdfText(dir.path() / "cafe.pdf");
    EXPECT_NE(page.find("Café Müller"), std::string::npos) << page;
    if (mode == "O") {
      EXPECT_NE(page.find("┌───┐"), std::string::npos) << page;
    }
  }
  ASSERT_EQ(command({"CAFE", "--mode", "L", "--to", "cafe.prn"}), 0) << err_;
  EXPECT_NE(dir.read("cafe.prn").find("Caf\xC5 M\xCFller \x1b(s3B Bold"), std::string::npos);
}

}  // namespace
}  // namespace tebtest
