// F5: the mode and ready questions, the print length, the LaserJet page set-up with its
// landscape question, the printing box, pause and Esc, the end of the page, and printer errors
// reaching the designer's trap, whose C sends the failed output again. LPT1 writes to a file
// in a temporary directory; the designer runs its edit loop on a form the test sets up.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>

#include "designer_run.h"
#include "lib/prtline/line_output.h"
#include "platform/error_trap.h"
#include "platform/file_size_limit.h"
#include "platform/printer_port.h"
#include "support/temp_dir.h"
#include "teb/designer_trap.h"
#include "teb/print_setup.h"

namespace tebtest {
namespace {

// What a LaserJet run sends around its lines (the page-length item comes in between).
const std::string kReset = "\033E";
const std::string kStart = "\033E\033&l0O";
const std::string kSetUp = "\033(8U\033(s0p10h12v0s0b3T\033&l2E\033&a0R\033&a0l";
const std::string kLandscape = "\033&l1O";

// The designer's trap, behind a hand that mends the printer first: what the user does before
// answering C.
class MendingTrap final : public platform::ErrorTrap {
 public:
  void onError(int errorNumber) override {
    errors.push_back(errorNumber);
    if (mend) mend();
    designerTrap_.onError(errorNumber);
  }
  std::function<void()> mend;
  std::vector<int> errors;

 private:
  teb::DesignerTrap designerTrap_;
};

platform::MachineSettings printingTo(const std::string& path) {
  platform::MachineSettings s;
  s.printer = path;
  return s;
}

// The designer in its edit loop over a form of the test's, printing to LPT1.PRN in a
// temporary directory. The script starts at the edit loop; it ends when the script runs out.
struct PrintRun {
  testsupport::TempDir dir;
  std::filesystem::path printer;
  testsupport::HeadlessMachine hm{"", printingTo(printer.string())};
  teb::Designer designer{{}};
  MendingTrap trap;

  // printerPath: where LPT1 goes, a path in the test's directory or a command ("|...").
  explicit PrintRun(form::FormSize size, int sizeChoice = 1,
                    const std::string& printerPath = "LPT1.PRN")
      : printer(printerPath[0] == '|' ? std::filesystem::path(printerPath)
                                      : dir.path() / printerPath) {
    designer.createForm(size);
    designer.doc.sizeChoice = sizeChoice;
  }
  void setLines(const std::vector<std::string>& rows) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
      designer.doc.text.assignRow(static_cast<int>(i) + 1, rows[i]);
    }
  }
  void press(const std::string& keys) {
    hm.terminal().addKeys(keys);
    const platform::TrapScope scope(hm.machine().traps(), trap);
    hm.run([this] { designer.editLoop(); });
  }
  std::string printed() const { return dir.read("LPT1.PRN"); }
  bool printedAnything() const { return std::filesystem::is_regular_file(printer); }
  // The frames recorded while a box with this title was up.
  std::vector<platform::Frame> framesWithTitle(const std::string& title) {
    std::vector<platform::Frame> found;
    for (const platform::Frame& f : hm.terminal().frames()) {
      if (f.row(9, 22, 21 + static_cast<int>(title.size())) == title) found.push_back(f);
    }
    return found;
  }
  // The first frame whose row starts with these cells (the end of the frames when none does).
  std::vector<platform::Frame>::const_iterator firstWhereRowStarts(int row,
                                                                   const std::string& start) {
    const auto& frames = hm.terminal().frames();
    return std::find_if(frames.begin(), frames.end(), [&](const platform::Frame& f) {
      return f.row(row, 1, static_cast<int>(start.size())) == start;
    });
  }
};

// "Line 01", "Line 02", ...
std::vector<std::string> numberedLines(int count) {
  std::vector<std::string> rows;
  for (int i = 1; i <= count; ++i) rows.push_back((i < 10 ? "Line 0" : "Line ") + std::to_string(i));
  return rows;
}

// What an Other run sends for these rows: each line and CR LF.
std::string plainLines(const std::vector<std::string>& rows, std::size_t count) {
  std::string out;
  for (std::size_t i = 0; i < count && i < rows.size(); ++i) out += rows[i] + "\r\n";
  for (std::size_t i = rows.size(); i < count; ++i) out += "\r\n";
  return out;
}

std::string laserLines(const std::vector<std::string>& rows, const prtline::PrinterCodes& codes) {
  std::string out;
  for (const std::string& row : rows) out += prtline::formLineBytes(row, "L", codes);
  return out;
}

std::size_t lineEnds(const std::string& bytes) {
  std::size_t n = 0;
  for (std::size_t at = bytes.find("\r\n"); at != std::string::npos; at = bytes.find("\r\n", at + 2)) ++n;
  return n;
}

TEST(PrintCommand, PrintsDownToTheLastLineThatIsNotBlank) {
  struct Case {
    const char* what;
    std::vector<std::string> rows;  // the form's first lines; the rest stay blank
    std::size_t printed;            // lines sent
  };
  std::vector<std::string> withGap = numberedLines(50);
  withGap[19] = "";              // a blank line inside prints as an empty line
  withGap.push_back("      ");   // line 51: only blanks
  std::vector<std::string> onlyLast(59, "");
  onlyLast.push_back("Last");
  const std::vector<Case> cases = {
      {"60 lines, the last 10 blank", withGap, 50},
      {"text on line 60 only", onlyLast, 60},
      {"a blank form", {}, 0},
  };
  for (const Case& c : cases) {
    PrintRun run({60, 80});
    run.setLines(c.rows);
    run.press("F5 'o' Enter");
    EXPECT_EQ(run.printed(), plainLines(c.rows, c.printed) + "\f") << c.what;
  }
}

TEST(PrintCommand, LaserJetRunOfASixtyLineForm) {
  PrintRun run({60, 80});
  const std::vector<std::string> rows = numberedLines(50);
  run.setLines(rows);
  run.press("F5 Enter Enter");  // L, the printer checked
  // No page length for 60 lines or fewer, no landscape question for 80 columns.
  EXPECT_EQ(run.printed(), kStart + kSetUp + laserLines(rows, run.designer.printerCodes) + kReset);
  EXPECT_EQ(lineEnds(run.printed()), 50u);
  EXPECT_TRUE(run.framesWithTitle("Your form is wider than 80 characters.").empty());
  // Back in the edit loop, the form view drawn again over the boxes.
  EXPECT_EQ(rowText(run.hm.terminal().lastFrame(), 12), cells("Line 11", 80));
}

TEST(PrintCommand, LongFormsSetThePageLength) {
  struct Case {
    int lines;
    std::string pageLength;
  };
  const std::vector<Case> cases = {
      {60, ""}, {61, "\033&l64p61F"}, {70, "\033&l73p70F"}, {100, "\033&l103p100F"}};
  for (const Case& c : cases) {
    PrintRun run({c.lines, 80}, 6);
    const std::vector<std::string> rows = numberedLines(c.lines);
    run.setLines(rows);
    run.press("F5 Enter 'd'");
    EXPECT_EQ(run.printed(),
              kStart + c.pageLength + kSetUp + laserLines(rows, run.designer.printerCodes) + kReset)
        << c.lines;
  }
}

TEST(PrintCommand, LandscapeIsAskedForLandscapeSizesAndWideForms) {
  struct Case {
    int sizeChoice;
    form::FormSize size;
    bool asked;
  };
  const std::vector<Case> cases = {
      {1, {60, 80}, false}, {2, {80, 80}, false}, {3, {60, 132}, true}, {4, {48, 106}, true},
      {5, {48, 136}, true}, {4, {48, 80}, true},  {6, {30, 81}, true},  {6, {30, 80}, false},
  };
  for (const Case& c : cases) {
    PrintRun run(c.size, c.sizeChoice);
    run.setLines({"Wide"});
    run.press(std::string("F5 Enter 'D'") + (c.asked ? " Enter" : ""));
    const std::string title = "Your form is wider than 80 characters.";
    const std::vector<platform::Frame> boxes = run.framesWithTitle(title);
    ASSERT_EQ(boxes.size(), c.asked ? 1u : 0u) << c.sizeChoice << " " << c.size.columns;
    const std::string line = prtline::formLineBytes("Wide", "L", run.designer.printerCodes);
    // Enter takes the answer the field starts with: Y.
    EXPECT_EQ(run.printed(), kStart + (c.asked ? kLandscape : "") + kSetUp + line + kReset)
        << c.sizeChoice << " " << c.size.columns;
    if (c.asked) {
      EXPECT_EQ(rowText(boxes[0], 12, 22, 59), "Print in Landscape?  [Y]es / [N]o--> Y");
      EXPECT_EQ(boxes[0].attr(12, 59), 15);
    }
  }
}

TEST(PrintCommand, LandscapeAnswers) {
  PrintRun no({48, 106}, 4);
  no.setLines({"Wide"});
  no.press("F5 Enter 'D' 'n'");
  EXPECT_EQ(no.printed().substr(0, kStart.size() + kSetUp.size()), kStart + kSetUp);

  // Esc comes after the reset has gone out, and nothing follows it.
  PrintRun esc({48, 106}, 4);
  esc.setLines({"Wide"});
  esc.press("F5 Enter 'D' Esc");
  EXPECT_EQ(esc.printed(), kStart);
  EXPECT_TRUE(esc.framesWithTitle("Press any key to pause  [Esc]=Quit").empty());
  EXPECT_FALSE(esc.hm.machine().printer().jobOpen());
}

TEST(PrintCommand, TheModeBox) {
  PrintRun run({60, 80});
  run.setLines({"Text"});
  run.press("F5 Tab 't' Enter");  // a Tab is no answer: the box comes again
  const std::vector<platform::Frame> boxes = run.framesWithTitle("Print on LaserJet or Other printer?");
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(rowText(boxes[0], 12, 22, 59), "Press [L]aser [O]ther or [T]ranslate L");
  EXPECT_EQ(boxes[0].attr(12, 59), 15);
  EXPECT_EQ(rowText(boxes[0], 14, 22, 36), "[Esc] = Cancel]");
  EXPECT_EQ(run.printed(), "Text\r\n\f");
}

TEST(PrintCommand, EscAtAQuestionPrintsNothing) {
  for (const std::string keys : {"F5 Esc", "F5 Enter Esc", "F5 'o' Esc"}) {
    PrintRun run({60, 80});
    run.setLines({"Text"});
    run.press(keys);
    EXPECT_FALSE(run.printedAnything()) << keys;
  }
  PrintRun run({60, 80});
  run.press("F5 Enter");
  const std::vector<platform::Frame> ready = run.framesWithTitle("Is your printer ready (LPT1) ?");
  ASSERT_EQ(ready.size(), 1u);
  const std::string prompt = "Press:  <cr>  or  [D]on't Check LPT1 ";
  EXPECT_EQ(ready[0].row(12, 22, 21 + static_cast<int>(prompt.size())), prompt);
}

TEST(PrintCommand, APrinterThatIsNotReadyIsReportedUntilEsc) {
  PrintRun run({60, 80});
  run.setLines({"Text"});
  std::filesystem::create_directory(run.printer);  // nothing can be written there
  run.press("F5 'o' Enter Enter Esc");
  const std::vector<platform::Frame> errors = run.framesWithTitle("Printer error [LPT1]");
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(rowText(errors[0], 12, 22, 59), cells("Fix it and press <cr> ", 38));
  EXPECT_EQ(rowText(errors[0], 14, 22, 36), "[Esc] = Cancel]");
  int errorTones = 0;
  for (const platform::ToneRecord& t : run.hm.terminal().tones()) errorTones += t == platform::ToneRecord{50, 3};
  EXPECT_EQ(errorTones, 2);
  EXPECT_TRUE(std::filesystem::is_empty(run.printer));
}

TEST(PrintCommand, PrinterStatus) {
  namespace ps = platform::prnstat;
  EXPECT_TRUE(teb::printerStatusReady(ps::kReady));
  EXPECT_TRUE(teb::printerStatusReady(ps::kNotBusy));
  EXPECT_FALSE(teb::printerStatusReady(ps::kSelected));                   // busy
  EXPECT_FALSE(teb::printerStatusReady(ps::kReady | ps::kOutOfPaper));
  EXPECT_FALSE(teb::printerStatusReady(ps::kUnavailable));
}

TEST(PrintCommand, LinesPrintWithFieldsBlankedAndMarkersAsTheirCodes) {
  // A numeric field, font marker 1 (code with blanks round it), marker 2 (no code), and
  // control characters, which go to the printer as they are.
  const std::string row = "Qty \xFAN\xFA\xFA end \x93" "bold\x94" "plain \x07\x1b";
  prtline::PrinterCodes codes = prtline::blankPrinterCodes();
  codes[1] = "  \033(s3B";
  codes[1].resize(40, ' ');
  struct Case {
    std::string keys;
    std::string bytes;
  };
  const std::vector<Case> cases = {
      {"'o' 'd'", "Qty      end \033(s3B bold plain \x07\x1b\r\n\f"},
      {"'t' 'd'", "Qty      end \033(s3B bold plain   \r\n\f"},
      {"'l' 'd'", kStart + kSetUp + prtline::formLineBytes(row, "L", codes) + kReset},
  };
  for (const Case& c : cases) {
    PrintRun run({60, 80});
    run.designer.printerCodes = codes;
    run.setLines({row});
    run.press("F5 " + c.keys);
    EXPECT_EQ(run.printed(), c.bytes) << c.keys;
    EXPECT_EQ(run.printed().find('\xFA'), std::string::npos) << c.keys;
  }
}

TEST(PrintCommand, TranslateDrawsBoxesWithPlainCharacters) {
  PrintRun run({60, 80});
  run.setLines({"\xC9\xCD\xCD\xBB", "\xBA\xB0\xB1\xBA", "\xC8\xCD\xCD\xBC"});
  run.press("F5 't' 'd'");
  EXPECT_EQ(run.printed(), "+==+\r\n|  |\r\n+==+\r\n\f");
}

TEST(PrintCommand, AKeyPausesAfterTheLineAndEscStops) {
  struct Case {
    std::string keys;  // the keyboard as each line's look finds it
    std::size_t lines;
    bool formFeed;
  };
  const std::vector<Case> cases = {
      {"Idle Idle 'x' 'y' Idle Esc", 5, false},  // paused after line 3, stopped after line 5
      {"Idle 'x' Esc", 2, false},                // Esc in the pause
      {"Esc", 1, false},
      {"Idle Idle 'x' Enter", 10, true},         // paused once, then to the end
  };
  const std::vector<std::string> rows = numberedLines(10);
  for (const Case& c : cases) {
    PrintRun run({10, 80}, 6);
    run.setLines(rows);
    run.press("F5 'o' 'd' " + c.keys);
    EXPECT_EQ(run.printed(), plainLines(rows, c.lines) + (c.formFeed ? "\f" : "")) << c.keys;
    EXPECT_FALSE(run.hm.machine().printer().jobOpen()) << c.keys;
  }

  PrintRun run({10, 80}, 6);
  run.setLines(rows);
  run.press("F5 'o' 'd' 'x'");
  const std::vector<platform::Frame> paused = run.framesWithTitle("Press any key to continue. . . ");
  ASSERT_EQ(paused.size(), 1u);
  EXPECT_EQ(rowText(paused[0], 14, 22, 34), "[Esc] = Quit]");
  EXPECT_EQ(rowText(paused[0], 12, 22, 59), std::string(38, ' '));
}

TEST(PrintCommand, EscStopsALaserJetRunWithoutTheReset) {
  PrintRun run({10, 80}, 6);
  const std::vector<std::string> rows = numberedLines(10);
  run.setLines(rows);
  run.press("F5 Enter 'd' Idle Esc");
  EXPECT_EQ(run.printed(), kStart + kSetUp + laserLines({rows[0], rows[1]}, run.designer.printerCodes));
}

TEST(PrintCommand, ADestinationThatFailsReachesTheTrapAndCSendsAgain) {
  PrintRun run({10, 80}, 6);
  const std::vector<std::string> rows = numberedLines(3);
  run.setLines(rows);
  std::filesystem::create_directory(run.printer);  // LPT1 cannot be opened
  run.trap.mend = [&] { std::filesystem::remove(run.printer); };
  run.press("F5 'o' 'd' 'c'");
  EXPECT_EQ(run.trap.errors, std::vector<int>{platform::doserr::kDeviceUnavailable});
  // Every line once: the first again after C, the others after it.
  EXPECT_EQ(run.printed(), plainLines(rows, 3) + "\f");

  const platform::Frame& prompt = run.hm.terminal().frames().at(3);  // loop, mode, ready, trap
  EXPECT_EQ(prompt.row(25),
            cells("│Error: 68 (Printer/Disk).  Check it out.  Press: [C]ontinue or [Q]uit TEB", 80));
  EXPECT_EQ(rowText(prompt, 9, 22, 55), "Press any key to pause  [Esc]=Quit");
  EXPECT_EQ(rowText(prompt, 12, 22, 45), "Printing Line  1  of  3 ");
  EXPECT_EQ(rowText(prompt, 14, 22, 59), "[I'll finish the line before pausing.]");
}

TEST(PrintCommand, ADestinationThatStopsMidRunContinuesWhereItStopped) {
  PrintRun run({20, 80}, 6);
  const std::vector<std::string> rows = numberedLines(20);  // 9 bytes a line with CR LF
  run.setLines(rows);
  {
    // 100 bytes: 11 lines and the first byte of line 12 get through.
    platform::FileSizeLimit limit(100);
    run.trap.mend = [&] { limit.lift(); };
    // The keyboard is looked at after each of the 11 lines before the trap waits for C.
    run.press("F5 'o' 'd' Idle Idle Idle Idle Idle Idle Idle Idle Idle Idle Idle 'c'");
  }
  EXPECT_EQ(run.trap.errors, std::vector<int>{platform::doserr::kDeviceIO});
  EXPECT_EQ(run.printed(), plainLines(rows, 20) + "\f");  // nothing lost, nothing twice
  const platform::Frame& prompt = run.hm.terminal().frames().at(3);
  EXPECT_EQ(rowText(prompt, 12, 22, 47), "Printing Line  12  of  20 ");
  EXPECT_EQ(rowText(prompt, 25, 1, 26), "│Error: 57 (Printer/Disk).");
}

TEST(PrintCommand, TheDestinationAndTheSystemsReasonAreShownWhereThereIsRoom) {
  PrintRun run({10, 80}, 6, "nonexistent/dir/out.prn");
  run.setLines(numberedLines(2));
  const std::filesystem::path missing = run.dir.path() / "nonexistent/dir";
  const std::string dest = run.printer.string();

  // The ready check's box: the destination above the prompt, the reason under it.
  run.press("F5 'o' Enter Esc");
  const std::vector<platform::Frame> errors = run.framesWithTitle("Printer error [LPT1]");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(rowText(errors[0], 11, 22, 58), ("LPT1 = " + dest).substr(0, 37));
  EXPECT_EQ(rowText(errors[0], 13, 22, 58), cells("No such file or directory", 37));

  // The trap keeps its message and adds the line under it; C (once mended) puts row 24 back.
  const platform::Frame before = run.hm.terminal().lastFrame();
  run.trap.mend = [&] { std::filesystem::create_directories(missing); };
  run.press("F5 'o' 'd' 'c'");
  const auto prompt = run.firstWhereRowStarts(
      25, cells("│Error: 68 (Printer/Disk).  Check it out.  Press: [C]ontinue or [Q]uit TEB", 80));
  ASSERT_NE(prompt, run.hm.terminal().frames().end());
  EXPECT_EQ(rowText(*prompt, 24), cells("LPT1 = " + dest + ": No such file or directory", 80));
  EXPECT_EQ(rowText(run.hm.terminal().lastFrame(), 24), rowText(before, 24));
  EXPECT_EQ(run.dir.read("nonexistent/dir/out.prn"), plainLines(numberedLines(2), 2) + "\f");
}

TEST(PrintCommand, ACommandThatNeverEndsIsReportedAndTheDesignerGoesOn) {
  PrintRun run({10, 80}, 6, "|sleep 1000");
  run.setLines(numberedLines(2));
  run.hm.machine().printer().setTimeouts({std::chrono::milliseconds(300), std::chrono::milliseconds(20)});
  run.press("F5 'o' 'd' Idle*2 'c'");  // no key while the two lines print
  for (int pid : run.hm.machine().printer().leftRunning()) ::kill(-pid, SIGKILL);
  EXPECT_EQ(run.trap.errors, std::vector<int>{platform::doserr::kDeviceTimeout});
  const auto& frames = run.hm.terminal().frames();
  const auto prompt = run.firstWhereRowStarts(25, cells("\u2502Error: 24 (Printer/Disk).", 26));
  ASSERT_NE(prompt, frames.end());
  EXPECT_EQ(rowText(*prompt, 24),
            cells("LPT1 = |sleep 1000: the command has not ended after 300 ms (C leaves it running)", 80));
  EXPECT_NE(prompt + 1, frames.end()) << "after C the designer reads keys again";
  EXPECT_NE(frames.back().row(25), prompt->row(25));
}

}  // namespace
}  // namespace tebtest
