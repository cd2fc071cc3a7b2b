// FORMRUN on its own: the print options (left margin, lines per page, non-stop), the
// LaserJet page set-up of long and wide forms, the fill-out's moves, centring and Esc, the
// question between forms of a non-stop run. What reaches LPT1 is compared byte for byte.
#include "tav/mrgeform/form_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../list_fixture.h"
#include "support/headless.h"

namespace {

namespace fs = std::filesystem;

// Each test starts from a list of two names and sends FORMRUN a key script through printed. The
// settings outlive a call, so a second one in the same test gets what the first left there, while
// the last screen and the frames are replaced.
class FormRunTest : public tav::testing::ListOnDisk {
 protected:
  void SetUp() override {
    makeList({name("Ann", "Baker", "Acme", "12345", "K1"), name("Bob", "Carter", "Cargo", "", "")});
  }

  // Runs FORMRUN for the records with the keys; what LPT1 received.
  std::string printed(const std::string& keys, std::vector<int> records = {0, 7}) {
    platform::MachineSettings settings;
    settings.printer = (dir.path() / "OUT.PRN").string();
    testsupport::HeadlessMachine hm(keys, settings);
    tav::ListSettings list;
    tav::ListFile data;
    data.open(list);
    tav::NameFields current;
    const prtline::PrinterCodes codes = prtline::blankPrinterCodes();
    const tav::ListColours colours = tav::ListColours::colour();
    tav::FormRunContext context{data, current, list, codes, colours, [] {}, settings_};
    // Element 0 is a filler and is not counted: {0, 7} is one form and {0, 7, 8} is two.
    int count = static_cast<int>(records.size()) - 1;
    int normal = colours.NORMATTR(), reverse = colours.REVATTR();
    int fg = colours.foreground, bg = colours.background;
    hm.run([&] { tav::FORMRUN(context, records, count, normal, reverse, fg, bg); });
    lastScreen_ = hm.screen();
    frames_ = hm.terminal().frames();
    // The file is missing when nothing was printed, which the marker text tells apart from an
    // empty one. A file left by an earlier call would be found again, so a test that prints twice
    // removes it in between.
    return fs::exists(dir.path() / "OUT.PRN") ? readFile("OUT.PRN") : "<nothing>";
  }

  tav::FormRunSettings settings_;
  platform::Frame lastScreen_;
  std::vector<platform::Frame> frames_;  // at every key wait
};

// Numbered lines "L1" .. "Ln".
std::string numberedLines(int n) {
  std::string s;
  for (int i = 1; i <= n; ++i) s += "L" + std::to_string(i) + "\r\n";
  return s;
}

// The form named FORM, options: print how, margin digit, lines per page.
std::string start(const std::string& how, const std::string& margin, const std::string& perPage) {
  // The margin is a single digit and takes no Enter, unlike the name and the lines per page: N, 2
  // and 20 give "FORM" Enter N 2 "20" Enter.
  return "\"FORM\" Enter " + how + " " + margin + " \"" + perPage + "\" Enter ";
}

TEST_F(FormRunTest, LinesPerPageSendFormFeedsInsideTheFormAndTheMarginIndentsEveryLine) {
  writeFile("FORM.ZRK", numberedLines(45) + "\r\n\r\n");
  const std::string out = printed(start("N", "2", "20") + "Idle N O R Idle*60");
  std::string expected;
  for (int i = 1; i <= 45; ++i) {
    expected += "  L" + std::to_string(i) + "\r\n";
    // With 20 lines a page, 45 lines feed after 20 and 40, and the feed itself gets no margin. The
    // last five lines are closed by the feed that ends the form.
    if (i == 20 || i == 40) expected += "\f";
  }
  EXPECT_EQ(out, expected + "\f") << "trailing blank rows never print";
  EXPECT_EQ(settings_.linesPerPage, 20) << "kept for the next run";
  EXPECT_EQ(settings_.formName, "FORM.ZRK");
}

TEST_F(FormRunTest, LinesPerPageEqualToTheLastPrintedRowStillFeedsBeforeTheEnd) {
  writeFile("FORM.ZRK", numberedLines(3) + "\r\n");
  // The first feed is for the page filled by row 3, the second ends the form.
  EXPECT_EQ(printed(start("N", "0", "3") + "Idle N O R Idle*6"), "L1\r\nL2\r\nL3\r\n\f\f");
}

TEST_F(FormRunTest, ALongWideFormGetsThePageLengthAndTheLandscapeQuestionInLaserJetMode) {
  // The 90 dashes make the form wide, and its 1 + 64 + 1 rows are the 66 in the expected 66F.
  std::string file = std::string(90, '-') + "\r\n" + numberedLines(64) + "END\r\n";
  writeFile("FORM.ZRK", file);
  const std::string setup = "\x1b(8U\x1b(s0p10h12v0s0b3T\x1b&l2E\x1b&a0R\x1b&a0l";
  std::string out = printed(start("N", "0", "0") + "Idle N L R Enter Idle*80");
  // Two bytes of reset, nine of page length, five of landscape, then the rest of the set-up. The
  // literals are split after \x1b because the E would otherwise be read as another hex digit of
  // the escape.
  EXPECT_EQ(out.substr(0, 2 + 9 + 5 + setup.size()),
            "\x1b" "E" "\x1b&l69p66F" "\x1b&l1O" + setup);
  EXPECT_EQ(out.substr(out.size() - 2), "\x1b" "E");

  fs::remove(dir.path() / "OUT.PRN");
  out = printed(start("N", "0", "0") + "Idle N L R C Idle*80");
  EXPECT_EQ(out, "\x1b" "E" "\x1b&l69p66F") << "C at the landscape question sends nothing more";
}

TEST_F(FormRunTest, DownSkipsTheRestOfTheRowAltCCentresAndEscEndsTheFillOut) {
  const std::string a = "\xFAT" + std::string(8, '\xFA');  // 10 cells at column 1
  const std::string b = "\xFAT\xFA\xFA\xFA\xFA";             // 6 cells at column 20
  writeFile("FORM.ZRK", a + std::string(9, ' ') + b + "\r\n" + b + "\r\nend\r\n");
  // "abcde" centred in 10 cells, Down past b to the second row, "xy" there dropped by Esc.
  std::string out = printed(start("P", "0", "0") + "Alt-F \"abcde\" Alt-C Down \"xy\" Esc " +
                            "P N O R Idle*5 Q");
  // Five letters in ten cells leave (10 - 5) / 2 = 2 blanks in front. The row keeps its 25 cells:
  // 2 + 5 + 18 equals the 10 of a, the 9 between and the 6 of b.
  EXPECT_EQ(out, "  abcde" + std::string(18, ' ') + "\r\n\r\nend\r\n\f");

  // Enter visits the fields in order; Esc in the third keeps the first two.
  fs::remove(dir.path() / "OUT.PRN");
  out = printed(start("P", "0", "0") + "Alt-F \"abc\" Enter \"de\" Enter \"xy\" Esc " +
                "P N O R Idle*5 Q");
  EXPECT_EQ(out, "abc" + std::string(16, ' ') + "de\r\n\r\nend\r\n\f");
}

TEST_F(FormRunTest, ANumericFieldTakesNoLettersAndNoMinusSign) {
  writeFile("FORM.ZRK", "\xFAN\xFA\xFA\xFA\xFA\r\n");
  // The minus sign and the a are dropped, so 12.5$ takes five of the field's six cells.
  EXPECT_EQ(printed(start("P", "0", "0") + "Alt-F \"-1a2.5$\" Enter P N O R Idle*3 Q"),
            "12.5$\r\n\f");
}

TEST_F(FormRunTest, AFormWithoutFieldsSaysSoInItsBox) {
  writeFile("FORM.ZRK", "Plain\r\n");
  printed(start("P", "0", "0") + "Alt-F");
  EXPECT_NE(lastScreen_.rowUtf8(9).find("No AutoEdit Fields"), std::string::npos);
}

TEST_F(FormRunTest, AKeyBetweenNonStopFormsAsksAndQuitEndsTheRun) {
  writeFile("FORM.ZRK", "&NAME\r\n");
  // The x comes once the first form is out and brings up the question, which Q answers; record 8
  // never prints.
  EXPECT_EQ(printed(start("N", "0", "0") + "Idle N O R Idle*3 x Q", {0, 7, 8}), "Ann Baker\r\n\f");
}

TEST_F(FormRunTest, CancelAtTheRecalculationQuestionEndsANonStopRun) {
  writeFile("FORM.ZRK", "&NAME\r\n");
  // The second form gets C at the place where the first got N, and nothing more is printed.
  EXPECT_EQ(printed(start("N", "0", "0") + "Idle N O R Idle*3 Idle C", {0, 7, 8}),
            "Ann Baker\r\n\f");
}

TEST_F(FormRunTest, F2PicksTheFormFromTheCurrentDirectory) {
  writeFile("FORM.ZRK", "&NAME\r\n");
  EXPECT_EQ(printed("F2 Enter N 0 \"0\" Enter Idle N O R Idle*3"), "Ann Baker\r\n\f");
  // A picked form is kept with its directory in front, unlike a typed name, which stays FORM.ZRK;
  // the nine characters are the backslash and the file name.
  EXPECT_EQ(settings_.formName.substr(settings_.formName.size() - 9), "\\FORM.ZRK");
}

TEST_F(FormRunTest, TheNameTheOptionsAndThePreviewAsTheyShow) {
  writeFile("FORM.ZRK", "Dear &NAME\r\n");
  printed("\"FORM\" Enter Enter Enter Enter");
  // Eight keys make nine waits: frames_[5] follows the Enter of the name and frames_[8] the Enter
  // of the last option.
  ASSERT_EQ(frames_.size(), 9u) << "five keys for the name, three options, the preview";
  EXPECT_EQ(frames_[0].rowUtf8(16, 3, 78),
            "┌[Enter a Form Name (Inc. Drive/Directory)  [F2]=Directory  [Esc]=Exit]────┐");
  const platform::Frame& options = frames_[5];
  EXPECT_EQ(options.rowUtf8(16, 2, 41), "┌[Form Printing Options -- [Esc] = Quit]");
  // The answer boxes' frames stand on rows 17 and 19 among the texts.
  EXPECT_EQ(options.rowUtf8(17, 4, 78),
            "Print How?       ┌───┐   Left Margin?       ┌───┐    Lines per Page? ┌────┐");
  EXPECT_EQ(options.rowUtf8(18, 6, 78),
            "[P]review/Edit │ P │     Enter number of  │   │      0=End of Form │    │");
  EXPECT_EQ(options.rowUtf8(20, 6, 16), "[N]on-Stop ");
  EXPECT_EQ(options.cursor.row, 18);
  EXPECT_EQ(options.cursor.col, 23);

  const platform::Frame& preview = frames_[8];
  EXPECT_EQ(preview.rowUtf8(2), "Dear Ann Baker" + std::string(66, ' '));
  EXPECT_EQ(preview.rowUtf8(24), std::string(29, ' ') + "Printing # 1 of 1" + std::string(34, ' '));
  EXPECT_EQ(preview.rowUtf8(25),
            "[Cursor Keys]Scan [Alt-F]Fill Out [Ctrl-F9]Calc [P]rint [N]on-Stop [S]kip [Q]uit");
  EXPECT_EQ(preview.cursor.row, 2);
  EXPECT_EQ(preview.cursor.col, 1);
}

// None of the three calls may create the printer file, so nothing is removed between them.
TEST_F(FormRunTest, EscAtTheFormNameOrTheOptionsPrintsNothing) {
  writeFile("FORM.ZRK", "&NAME\r\n");
  EXPECT_EQ(printed("Esc"), "<nothing>");
  EXPECT_EQ(printed("\"FORM\" Enter Esc"), "<nothing>");
  EXPECT_EQ(printed("\"FORM\" Enter Enter Up Esc"), "<nothing>");
}

}  // namespace
