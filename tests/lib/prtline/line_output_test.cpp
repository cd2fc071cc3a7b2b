// The line output of both print runs (Other, Translate, the preparation of a row, the left
// margin) and the framing of a print run.
#include "lib/prtline/line_output.h"

#include <gtest/gtest.h>

#include <vector>

#include "lib/prtline/laser_line.h"
#include "lib/prtline/print_job.h"
#include "platform/machine.h"
#include "support/headless.h"
#include "support/temp_dir.h"
#include "test_text.h"

namespace prtline {
namespace {

using namespace std::string_literals;

using test::chars;

// A form row: the text padded with blanks to the grid's 200 cells.
std::string row(const std::string& text) {
  // Pads but never cuts: a longer text goes through at its full length.
  std::string r = text;
  if (r.size() < 200) r.resize(200, ' ');
  return r;
}

// Code 1, picked by character 147, is the one entry filled in; other markers send a blank only.
PrinterCodes codes() {
  PrinterCodes c = blankPrinterCodes();
  c[1] = "  \x1b(s3B" + std::string(33, ' ');
  return c;
}

TEST(LineOutput, OtherAndTranslateBytes) {
  struct Case {
    const char* what;
    std::string mode;
    std::string row;
    std::string bytes;
  };
  std::string everyByte;  // all codes but the markers, the field marker and the blank
  // Leaves out 20 markers, the field marker and the blank, so 234 bytes remain. That is more than
  // 200, so row() adds no padding, and the last byte, 255, is not a blank that could be dropped
  // from the end.
  for (int c = 0; c < 256; ++c) {
    if ((c < 147 || c > 166) && c != 250 && c != 32) everyByte += static_cast<char>(c);
  }
  // The grid's padding is not sent, but blanks that replace a field marker are, even at the end of
  // the row: 198 letters and a field in the last two columns give 200 characters before the CR LF.
  // A field letter goes only when it directly follows a 250, which is why the last X stays.
  const std::vector<Case> cases = {
      {"Translate: a double box edge, a shade, a marker", "T",
       chars({201, 205, 187, 186, 176, 147}) + "A", "+=+| \x1b(s3B A\r\n"},
      {"Translate: controls and 224-255 become blanks", "T",
       "\x1b\x0c" + chars({240, 224, 255}) + "x", "     x\r\n"},
      {"Other: byte for byte but the markers", "O", everyByte, everyByte + "\r\n"},
      {"Other: a marker whose code is blank sends its blank only", "O", "A" + chars({150}) + "B",
       "A B\r\n"},
      {"Other: a marker sends its code without blanks, then one", "O", chars({147}) + "Bold",
       "\x1b(s3B Bold\r\n"},
      {"an unknown mode prints as Other", "", chars({201, 147}), chars({201}) + "\x1b(s3B \r\n"},
      {"an empty row is CR LF in every mode", "O", "", "\r\n"},
      {"an empty row is CR LF in every mode", "T", "", "\r\n"},
      {"an empty row is CR LF in every mode", "L", "", "\r\n"},
      {"field markers print as blanks", "O", "Qty " + chars({250, 'N', 250, 250}) + " End",
       "Qty      End\r\n"},
      {"a text field's T goes too, other letters stay", "O", chars({250, 'T', 250, ' ', 250, 'X'}),
       "     X\r\n"},
      {"a field in the last two columns", "O", std::string(198, 'a') + chars({250, 'N'}),
       std::string(198, 'a') + "  \r\n"},
  };
  const PrinterCodes c = codes();
  for (const Case& k : cases) {
    EXPECT_EQ(formLineBytes(row(k.row), k.mode, c), k.bytes) << k.what << " [" << k.mode << "]";
  }
}

// Cells that came from a name are letters in every mode: a merged ô is no font marker, · no
// field, ≡ no span end, ─ and ░ no rule or shade, ESC no printer command (a blank); the
// form's own ─ and ô around them keep their meanings.
TEST(LineOutput, ANamesCellsPrintAsLettersInEveryMode) {
  const std::string merged = chars({147, 250, 'N', 240, 196, 196, 176, 129, 27});
  const std::string line = "A" + merged + chars({196, 147}) + "B";
  form::NameCells fromName;
  for (std::size_t p = 1; p <= merged.size(); ++p) fromName.set(p);
  const std::string asLetters = merged.substr(0, merged.size() - 1) + " ";
  const std::string code = "\x1b(s3B ";
  const std::string rule = "\x1b*p-16Y\x1b*c30a3bP\x1b*p+30x+16Y";
  struct Case {
    std::string mode;
    std::string bytes;
  };
  const std::vector<Case> cases = {
      {"O", "A" + asLetters + chars({196}) + code + "B\r\n"},
      {"T", "A" + asLetters + "-" + code + "B\r\n"},
      // Roman-8: o circumflex C2, middle dot F2, u diaeresis CF; the rest their ASCII forms.
      {"L", "\x1b&f0S\x1b(8U\x1b(s0p10h12v0s0b3T" + std::string(10, ' ') + rule + "  \x1b&f1S" +
                "A" + chars({0xC2, 0xF2, 'N', '~', '-', '-', '.', 0xCF, ' ', ' '}) + code +
                "B\r\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(formLineBytes(row(line), c.mode, codes(), 0, fromName), c.bytes) << c.mode;
  }
  // A merged 240 inside a span neither closes it nor opens one: the span runs to the form's
  // own 240 and takes its shade from the form's own 176.
  form::NameCells second;
  second.set(1);
  EXPECT_EQ(renderLaserLine(chars({240, 240, 176}) + "AB" + chars({240}), codes(), second),
            "\x1b&f0S\x1b(8U\x1b(s0p10h12v0s0b3T\x1b&f0S\x1b*p-15x-63Y\x1b*c210a100b8g2P\x1b&f1S"
            "      \x1b&f1S ~ AB \r\n");
}

TEST(LineOutput, TheLeftMarginComesBeforeTheLineInEveryMode) {
  const PrinterCodes c = codes();
  const std::string r = row(chars({218, 196, 191}) + "x");
  EXPECT_EQ(formLineBytes(r, "O", c, 3), "   " + chars({218, 196, 191}) + "x\r\n");
  EXPECT_EQ(formLineBytes(r, "T", c, 1), " +-+x\r\n");
  // The margin stands before the rendered line and so before its position push; the graphics and
  // the text pass both start to the right of it.
  EXPECT_EQ(formLineBytes(r, "L", c, 2), "  " + renderLaserLine(r.substr(0, 4), c));
  EXPECT_EQ(formLineBytes(row(""), "L", c, 2), "  \r\n");
  // A negative margin counts as none.
  EXPECT_EQ(formLineBytes(r, "O", c, -4), formLineBytes(r, "O", c, 0));
}

TEST(PrintJob, LaserJetFraming) {
  struct Case {
    Program program;
    int lines;
    std::string start;
  };
  // A long form sets a page length three lines above its line count, such as 70 + 3 = 73 or 66 + 3
  // = 69; at 60 lines neither program sends one. The Designer also sends its orientation each
  // time. The reset is written in octal because \x1b followed by E would be read as one longer hex
  // number.
  const std::vector<Case> cases = {
      {Program::Designer, 50, "\033E\x1b&l0O"},
      {Program::Designer, 60, "\033E\x1b&l0O"},
      {Program::Designer, 70, "\033E\x1b&l0O\x1b&l73p70F"},
      {Program::List, 66, "\033E\x1b&l69p66F"},
      {Program::List, 60, "\033E"},
      {Program::List, 0, "\033E"},
  };
  for (const Case& k : cases) EXPECT_EQ(laserJobStart(k.program, k.lines), k.start) << k.lines;
  EXPECT_EQ(laserJobSetup(), "\x1b(8U\x1b(s0p10h12v0s0b3T\x1b&l2E\x1b&a0R\x1b&a0l");
  // LaserJet runs end with a reset, the other modes with a form feed.
  EXPECT_EQ(jobEnd("L"), "\033E");
  EXPECT_EQ(jobEnd("O"), "\f");
  EXPECT_EQ(jobEnd("T"), "\f");
}

TEST(PrintJob, ARunIsOneJobOnThePortAndAStoppedRunSendsNoEnd) {
  testsupport::TempDir dir;
  platform::MachineSettings settings;
  settings.printer = (dir.path() / "out.prn").string();
  testsupport::HeadlessMachine hm("", settings);
  platform::PrinterPort& port = hm.machine().printer();
  const PrinterCodes c = codes();

  // The order matters to the bytes compared below: start, orientation, setup, then lines.
  sendLaserJobStart(Program::List, 70);
  sendLandscape();
  sendLaserJobSetup();
  printFormLine(row("Hello"), "L", c, Program::List, 1);
  EXPECT_TRUE(port.jobOpen());
  endPrintJob("L");
  EXPECT_FALSE(port.jobOpen());
  // The single blank between the setup and the rendered line is the left margin of 1.
  EXPECT_EQ(dir.read("out.prn"), "\033E\x1b&l73p70F\x1b&l1O" + laserJobSetup() + " " +
                                     renderLaserLine("Hello", c) + "\033E");

  printFormLine(row("Stopped"), "O", c, Program::Designer);
  cancelPrintJob();  // Esc while printing: no form feed
  EXPECT_FALSE(port.jobOpen());
  // Only the last nine bytes are compared, seven letters and CR LF, so a form feed sent by the
  // cancel would show here, whatever the file holds before them.
  EXPECT_EQ(dir.read("out.prn").substr(dir.read("out.prn").size() - 9), "Stopped\r\n");
}

}  // namespace
}  // namespace prtline
