// PRNREADY: the question, the status of LPT1, the printer error line until the printer is
// ready again or F10, and the rows 8-25 given back.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "lib/screen/screen.h"
#include "platform/headless_terminal.h"
#include "platform/machine.h"
#include "support/headless.h"
#include "support/temp_dir.h"
#include "tav/tavsubs/tavsubs.h"

namespace tav {
namespace {

namespace fs = std::filesystem;

// Takes PRNREADY through its question, its look at the printer and its error line, with LPT1 sent
// to a file in a temporary directory. A path in a spool directory that does not exist acts as the
// printer with an error, and creating the directory repairs it. Check.run sets up terminal and
// machine, makes the call and keeps the screens before and after it, so that each test can also
// see that the screen was given back.
constexpr const char* kPrinterError =
    "Printer error [LPT1].  Fix it and press [Return].  [F10] = Abort Printing";

// A scripted terminal that runs a step before the n-th key read, so that a test can fix the
// printer while the program waits.
class SteppedTerminal final : public platform::Terminal {
 public:
  SteppedTerminal(const std::string& keys, int atRead, std::function<void()> step)
      : inner_(keys), atRead_(atRead), step_(std::move(step)) {}
  void present(const platform::Video& v) override { inner_.present(v); }
  void presentCanvas(const platform::Canvas& c) override { inner_.presentCanvas(c); }
  platform::Key readKey() override {
    // Reads are counted from 1, so an atRead of 0 never runs the step. Polling for a key is not
    // counted.
    if (++reads_ == atRead_) step_();
    return inner_.readKey();
  }
  std::optional<platform::Key> pollKey() override { return inner_.pollKey(); }
  void tone(int hz, double ticks) override { inner_.tone(hz, ticks); }
  void beep() override { inner_.beep(); }
  void sleepTicks(double ticks) override { inner_.sleepTicks(ticks); }
  void restore() override {}
  platform::HeadlessTerminal& inner() { return inner_; }

 private:
  platform::HeadlessTerminal inner_;
  int atRead_;
  int reads_ = 0;
  std::function<void()> step_;
};

struct Check {
  testsupport::TempDir dir;
  std::string answer = "unchanged";
  platform::Frame before;

  // printer: where LPT1 goes, relative to dir.
  void run(const std::string& keys, const std::string& printer, int ask, int fixAtRead = 0) {
    SteppedTerminal terminal(keys, fixAtRead, [this] { fs::create_directory(dir.path() / "spool"); });
    platform::MachineSettings settings;
    settings.printer = (dir.path() / printer).string();
    platform::Machine machine(terminal, settings);
    // The machine is installed for the code under test by its address and lives only in this
    // function, so it has to be taken out again before the function ends.
    platform::installMachine(&machine);
    for (int r = 1; r <= 25; ++r) screen::WRITEAT(r, 1, 31, std::string(80, static_cast<char>('a' + r)));
    // Only the cells are kept, so the later comparison says nothing about the cursor.
    before.cells = machine.video().cells();
    // Running out of keys is caught here so that the screens are still copied and the machine is
    // still removed; the test then fails on the answer text.
    try {
      PRNREADY(ListColours::colour(), answer, ask);
    } catch (const platform::ScriptEnded&) {
      answer = "script ended";
    }
    after.cells = machine.video().cells();
    // Frames and tones are copied out because the terminal that recorded them ends with this
    // function.
    frames = terminal.inner().frames();
    tones = terminal.inner().tones();
    platform::installMachine(nullptr);
  }
  platform::Frame after;
  std::vector<platform::Frame> frames;
  std::vector<platform::ToneRecord> tones;
};

TEST(PrnReady, ReadyWithAReadyPrinter) {
  Check c;
  // The printer file lies directly in the temporary directory, which exists, so the status is good
  // at the first look and no error line adds a frame.
  c.run("Esc x r", "LPT1.PRN", 1);
  EXPECT_EQ(c.answer, "R");
  ASSERT_EQ(c.frames.size(), 3u) << "Esc and other keys ask again";
  const platform::Frame& box = c.frames[0];
  EXPECT_EQ(box.rowUtf8(9, 22, 50), "Is your printer (LPT1) ready?");
  EXPECT_EQ(box.rowUtf8(12, 22, 57), "Press: [R]eady or [D]on't Check LPT1");
  EXPECT_EQ(box.rowUtf8(14, 22, 45), "[Q]uit = Abort Printing]");
  EXPECT_EQ(c.after.cells, c.before.cells);
}

TEST(PrnReady, DontCheckAndQuitSkipTheStatus) {
  for (const char* key : {"d", "q"}) {
    Check c;
    c.run(key, "spool/out.prn", 1);  // a printer that is not there is not looked at
    EXPECT_EQ(c.answer, std::string(1, static_cast<char>(std::toupper(key[0]))));
    EXPECT_EQ(c.frames.size(), 1u);
    EXPECT_EQ(c.after.cells, c.before.cells);
  }
}

TEST(PrnReady, APrinterErrorUntilF10) {
  Check c;
  c.run("Enter Esc F10", "spool/out.prn", 0);
  EXPECT_EQ(c.answer, "Q");
  ASSERT_EQ(c.frames.size(), 3u) << "Return and Esc look again; the printer is still not there";
  for (const platform::Frame& f : c.frames) {
    EXPECT_EQ(f.rowUtf8(25, 4, 76), kPrinterError);
    EXPECT_EQ(f.attr(25, 4), 112);
  }
  // One tone for each failed look: the first, the one after Enter and the one after Esc. F10
  // leaves without another.
  EXPECT_EQ(c.tones, (std::vector<platform::ToneRecord>(3, {50, 2})));
  EXPECT_EQ(c.after.cells, c.before.cells);
}

TEST(PrnReady, APrinterFixedWhileTheErrorShowsIsReadyAfterReturn) {
  Check c;
  // The first Enter looks again and still finds no directory. The step runs as the second key is
  // read, so the look after that Enter succeeds.
  c.run("Enter Enter", "spool/out.prn", 0, 2);  // fixed before the second key
  EXPECT_EQ(c.answer, "\r") << "the answer holds the key that had the status read again";
  EXPECT_EQ(c.frames.size(), 2u);
  EXPECT_EQ(c.after.cells, c.before.cells);
}

TEST(PrnReady, AskingFirstThenThePrinterError) {
  Check c;
  c.run("r F10", "spool/out.prn", 1);
  EXPECT_EQ(c.answer, "Q");
  // The first frame is the question that r answers, the second the error line that F10 leaves.
  ASSERT_EQ(c.frames.size(), 2u);
  EXPECT_EQ(c.frames[1].rowUtf8(25, 4, 76), kPrinterError);
}

}  // namespace
}  // namespace tav
