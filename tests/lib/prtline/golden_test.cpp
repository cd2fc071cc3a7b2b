// One whole sample form printed as a print run prints it, in each of the three modes, through
// the printer port into a file: LaserJet and Other compared byte for byte with the golden
// files under golden/, Translate with the text below. A mismatch leaves the bytes printed
// beside the test program as <name>.actual.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "lib/form/glyph_text.h"
#include "lib/prtline/line_output.h"
#include "lib/prtline/print_job.h"
#include "pcl_walk.h"
#include "platform/machine.h"
#include "support/headless.h"
#include "support/temp_dir.h"

namespace prtline {
namespace {

// Boxes in the five styles (with tees), a shaded band in two darknesses inside a double box,
// a continuous-shade span over text, two font markers (bold on, bold off), a numeric field
// and an empty row. Rows are 200 cells wide, as the form grid holds them.
std::vector<std::string> sampleForm() {
  const std::vector<std::string> rows = {
      "┌──────┐ ╔══════╗ ╒══════╕ ╓──────╖ █▀▀▀▀▀▀█",
      "│Single│ ║Double║ │Mixed │ ║Mixed ║ █Solid █",
      "├──────┤ ╠══════╣ ╞══╤═══╡ ╟──╥───╢ █      █",
      "└──────┘ ╚══════╝ ╘══╧═══╛ ╙──╨───╜ █▄▄▄▄▄▄█",
      "",
      "╔══════════════╦═══════════════╗",
      "║░░░░░░░░░░░░░░║▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓║",
      "╠══════════════╩═══════════════╣",
      "║≡▒ôTotal:ö·N····≡   Thank you ║",
      "╚══════════════════════════════╝",
  };
  std::vector<std::string> form;
  for (const std::string& r : rows) {
    std::string row = form::glyphText(r);
    row.resize(200, ' ');
    form.push_back(row);
  }
  return form;
}

PrinterCodes sampleCodes() {
  PrinterCodes codes = blankPrinterCodes();
  codes[1] = " \x1b(s3B" + std::string(34, ' ');  // bold
  codes[2] = "\x1b(s0B" + std::string(35, ' ');   // medium again
  return codes;
}

std::filesystem::path goldenDir() {
  return std::filesystem::path(__FILE__).parent_path() / "golden";
}

std::string readFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The bytes a print run of the sample sends in mode, the way both programs send them.
std::string printSample(const std::string& mode) {
  testsupport::TempDir dir;
  platform::MachineSettings settings;
  settings.printer = (dir.path() / "LPT1.PRN").string();
  testsupport::HeadlessMachine hm("", settings);
  const std::vector<std::string> form = sampleForm();
  const PrinterCodes codes = sampleCodes();
  const int printLength = static_cast<int>(form.size());
  if (mode == "L") {
    sendLaserJobStart(Program::Designer, printLength);
    sendLaserJobSetup();
  }
  for (const std::string& row : form) printFormLine(row, mode, codes, Program::Designer);
  endPrintJob(mode);
  return dir.read("LPT1.PRN");
}

void expectGolden(const std::string& name, const std::string& bytes) {
  const std::string golden = readFile(goldenDir() / name);
  if (bytes != golden) std::ofstream(name + ".actual", std::ios::binary) << bytes;
  EXPECT_EQ(bytes, golden) << name << " differs; see " << name << ".actual";
}

TEST(SampleForm, LaserJetMatchesTheGoldenFile) {
  const std::string bytes = printSample("L");
  expectGolden("sample_form.pcl", bytes);

  // Every line comes back to its start and advances one cell per character.
  const std::vector<std::string> form = sampleForm();
  std::size_t pos = bytes.find("\x1b&f0S");
  ASSERT_NE(pos, std::string::npos);
  for (const std::string& row : form) {
    const std::size_t end = bytes.find("\r\n", pos) + 2;
    const std::string line = bytes.substr(pos, end - pos);
    pos = end;
    const std::size_t used = row.find_last_not_of(' ');
    if (used == std::string::npos) {
      EXPECT_EQ(line, "\r\n");
      continue;
    }
    const test::LineWalk w = test::walkLaserLine(line);
    ASSERT_EQ(w.error, "");
    EXPECT_EQ(w.graphicsEndX, 30 * static_cast<int>(used + 1));
    EXPECT_EQ(w.graphicsEndY, 0);
  }
  EXPECT_EQ(bytes.substr(pos), "\033E");
}

TEST(SampleForm, OtherMatchesTheGoldenFile) {
  expectGolden("sample_form_other.prn", printSample("O"));
}

TEST(SampleForm, TranslatePrintsPlainCharacters) {
  const std::string expected =
      "+------+ +======+ +======+ +------+ ||||||||\r\n"
      "|Single| |Double| |Mixed | |Mixed | |Solid |\r\n"
      "|------| |======| |==+===| |--+---| |      |\r\n"
      "+------+ +======+ +==+===+ +--+---+ ||||||||\r\n"
      "\r\n"
      "+==============+===============+\r\n"
      "|              |               |\r\n"
      "|==============+===============|\r\n"
      "|  \x1b(s3B Total:\x1b(s0B           Thank you |\r\n"
      "+==============================+\r\n"
      "\f";
  EXPECT_EQ(printSample("T"), expected);
}

}  // namespace
}  // namespace prtline
