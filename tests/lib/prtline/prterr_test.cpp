// PRTERR through the headless terminal: a printer that fails while the list program's LASERLN
// sends, the device prompt on row 25, [C]ontinue resending, [Q]uit and the other errors.
#include "lib/prtline/prterr.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "lib/prtline/laser_line.h"
#include "lib/prtline/line_output.h"
#include "platform/file_size_limit.h"
#include "platform/headless_terminal.h"
#include "platform/machine.h"
#include "platform/recording_trap.h"
#include "support/temp_dir.h"

namespace prtline {
namespace {

using platform::ToneRecord;

// The headless terminal with something that happens in the world while the program waits for
// its first key: the user switches the printer on, then presses the keys of the script.
class WaitingTerminal final : public platform::Terminal {
 public:
  WaitingTerminal(const std::string& script, std::function<void()> whileWaiting)
      : inner_(script), whileWaiting_(std::move(whileWaiting)) {}
  void present(const platform::Video& video) override { inner_.present(video); }
  void presentCanvas(const platform::Canvas& canvas) override { inner_.presentCanvas(canvas); }
  platform::Key readKey() override {
    // The member is emptied before the function runs, so it happens once, at the first readKey;
    // later keys come straight from the script. pollKey does not set it off.
    if (whileWaiting_) std::exchange(whileWaiting_, {})();
    return inner_.readKey();
  }
  std::optional<platform::Key> pollKey() override { return inner_.pollKey(); }
  void tone(int hz, double ticks) override { inner_.tone(hz, ticks); }
  void beep() override { inner_.beep(); }
  void sleepTicks(double ticks) override { inner_.sleepTicks(ticks); }
  void restore() override { inner_.restore(); }
  platform::HeadlessTerminal& inner() { return inner_; }

 private:
  platform::HeadlessTerminal inner_;
  std::function<void()> whileWaiting_;
};

// Builds a machine around a scripted terminal and a chosen printer path. The machine holds a
// reference to the terminal, so it is declared after it and destroyed before it; the directory
// outlives both.
class PrinterTrap : public ::testing::Test {
 protected:
  // A machine whose LPT1 is printer (a host path) and whose user types script.
  void start(const std::string& printer, const std::string& script,
             std::function<void()> whileWaiting = {}) {
    // A test may call start repeatedly. The old machine is uninstalled and destroyed before its
    // terminal is replaced, or it would be left with a reference to a terminal that is gone.
    platform::installMachine(nullptr);
    machine_.reset();
    terminal_ = std::make_unique<WaitingTerminal>(script, std::move(whileWaiting));
    platform::MachineSettings settings;
    settings.printer = printer;
    machine_ = std::make_unique<platform::Machine>(
        *terminal_, settings, platform::DosFileSystem(platform::DosFileSystem::DriveMap{}),
        std::make_unique<platform::FixedClock>(platform::DateTime{1989, 12, 31, 10, 30, 0}));
    platform::installMachine(machine_.get());
    // A known cursor position, so a test can check that the prompt puts it back.
    machine_->video().cursor() = {12, 36, true, platform::CursorShape::Underline};
  }
  // The body runs before the members are destroyed, so the installed pointer is cleared while the
  // machine still exists.
  ~PrinterTrap() override { platform::installMachine(nullptr); }

  const platform::HeadlessTerminal& term() { return terminal_->inner(); }
  std::string printed(const std::string& name) { return dir_.read(name); }

  static std::vector<std::string> lines() {
    return {std::string("\xDA\xC4\xC4\xBF"), "\xB3Name: Ada  \xB3", "\xC0\xC4\xC4\xD9"};
  }

  testsupport::TempDir dir_;
  PrinterCodes codes_ = blankPrinterCodes();
  std::unique_ptr<WaitingTerminal> terminal_;
  std::unique_ptr<platform::Machine> machine_;
};

// The tones of one error. Tests compare the whole record with this list, so a second prompt would
// show as extra tones.
const std::vector<ToneRecord> kTrapTones = {{250, 2}, {150, 2}};

TEST_F(PrinterTrap, APrinterThatCannotBeReachedPromptsAndContinueResends) {
  const std::filesystem::path spool = dir_.path() / "spool";
  // The spool directory does not exist yet, so opening the printer file fails. It is created when
  // the prompt waits for its first key, and by the time 'c' is read the output can succeed.
  start((spool / "LPT1.PRN").string(), "'x' Alt-C Enter 'c'",
        [&] { std::filesystem::create_directory(spool); });
  platform::RecordingTrap programTrap;  // the program's own trap stays below PRTERR
  platform::TrapScope scope(machine_->traps(), programTrap);
  for (const std::string& l : lines()) LASERLN(l, "L", codes_, Program::List);
  // The program's trap saw no error and is the current one again afterwards: PRTERR handled the
  // failure above it and was then taken off.
  EXPECT_TRUE(programTrap.errors.empty());
  EXPECT_EQ(machine_->traps().current(), &programTrap);

  const platform::Frame& prompt = term().frames().front();
  EXPECT_EQ(prompt.row(25, 1, 79), kDeviceErrorPrompt);
  // 112 is 0x70, black on light grey. Columns 1 and 79 are checked because the bar spans the whole
  // prompt.
  EXPECT_EQ(prompt.attr(25, 1), 112);
  EXPECT_EQ(prompt.attr(25, 79), 112);
  // Under it, the destination and the system's reason; put back when printing goes on.
  const std::string problem = "LPT1 = " + (spool / "LPT1.PRN").string() + ": No such file or directory";
  EXPECT_EQ(prompt.row(24, 1, static_cast<int>(problem.size())), problem);
  EXPECT_EQ(machine_->video().at(24, 1).ch, ' ');
  // One frame for each key of the script, the three ignored ones and the 'c'.
  EXPECT_EQ(term().frames().size(), 4u);  // x, Alt-C and Enter are ignored
  EXPECT_EQ(term().tones(), kTrapTones);
  EXPECT_EQ(machine_->video().cursor().row, 12);
  EXPECT_EQ(machine_->video().cursor().col, 36);
  // Each line is expected exactly once, so resending must neither lose the line that failed nor
  // print it twice.
  std::string expected;
  for (const std::string& l : lines()) expected += renderLaserLine(l, codes_);
  // The job is ended first so that all the output is in the file before it is read.
  machine_->printer().endJob();
  EXPECT_EQ(printed("spool/LPT1.PRN"), expected);
}

TEST_F(PrinterTrap, APrinterThatStopsMidLineContinuesWhereItStopped) {
  std::unique_ptr<platform::FileSizeLimit> limit;
  // The limit is still null here. The function holds it by reference and lifts the one set further
  // down, once the prompt waits for a key.
  start((dir_.path() / "LPT1.PRN").string(), "'C'", [&] { limit.reset(); });
  LASERLN(lines()[0], "L", codes_, Program::List);
  machine_->printer().endJob();  // the first line is on disk
  const std::string first = printed("LPT1.PRN");
  // 40 bytes beyond what is already on disk let part of the next output through before the write
  // fails.
  limit = std::make_unique<platform::FileSizeLimit>(first.size() + 40);  // the next line fails
  for (std::size_t i = 1; i < lines().size(); ++i) {
    printFormLine(lines()[i], "L", codes_, Program::List);
  }
  machine_->printer().endJob();
  EXPECT_EQ(term().tones(), kTrapTones);
  std::string expected;
  for (const std::string& l : lines()) expected += renderLaserLine(l, codes_);
  // The file must equal one unbroken rendering of the three lines: bytes written before the
  // failure are not sent again, and the rest follow them.
  EXPECT_EQ(printed("LPT1.PRN"), expected);
}

TEST_F(PrinterTrap, QuitEndsTheProgramWithAClearedScreen) {
  // Nothing creates the directory "missing", so a retry could not succeed; only 'q' ends the
  // prompt.
  start((dir_.path() / "missing" / "LPT1.PRN").string(), "'q'");
  EXPECT_THROW(LASERLN(lines()[0], "L", codes_, Program::List), platform::ProgramEnd);
  // The last frame was taken while the prompt was up; the machine's screen, checked below, is
  // already cleared.
  EXPECT_EQ(term().frames().back().row(25, 1, 79), kDeviceErrorPrompt);
  const platform::Video& v = machine_->video();
  for (int r = 1; r <= platform::kScreenRows; ++r) {
    for (int c = 1; c <= platform::kScreenCols; ++c) {
      // ASSERT stops at the first wrong cell instead of reporting up to 2000 of them.
      ASSERT_EQ(v.at(r, c).ch, ' ');
      ASSERT_EQ(v.at(r, c).attr, 7);
    }
  }
}

TEST_F(PrinterTrap, DeviceErrorsPromptOtherErrorsEndTheProgram) {
  // PRTERR is called directly here, with no output going on. A fresh start for each number keeps
  // the frames and tones of one case out of the next.
  for (int e : {24, 25, 27, 57, 68, 71}) {
    start("", "'c'");
    PRTERR(e);  // returns: the failed output is retried
    EXPECT_EQ(term().lastFrame().row(25, 1, 79), kDeviceErrorPrompt) << e;
  }
  struct Case {
    int error;
    std::string message;
  };
  const std::vector<Case> cases = {
      {5, "Error 5  Can't continue.  Press any key to Exit CT to DOS"},
      {61, "Error 61  Can't continue.  Press any key to Exit CT to DOS"},
      {53, "Error 53  Can't continue.  Press any key to Exit CT to DOS"},
  };
  for (const Case& c : cases) {
    // The same key that continues after a device error ends the program here, so the outcome
    // depends on the error number alone.
    start("", "'c'");  // any key ends it, C too
    EXPECT_THROW(PRTERR(c.error), platform::ProgramEnd);
    const platform::Frame& f = term().lastFrame();
    EXPECT_EQ(f.row(25, 1, static_cast<int>(c.message.size())), c.message);
    EXPECT_EQ(f.attr(25, 1), 112);
    EXPECT_EQ(term().tones(), kTrapTones);
  }
}

TEST_F(PrinterTrap, TheDesignerKeepsItsOwnTrap) {
  start((dir_.path() / "missing" / "LPT1.PRN").string(), "");
  // The designer's trap mends the cause itself by creating the directory, so the retry succeeds
  // without any key; the script is empty.
  platform::RecordingTrap designerTrap(
      [&](int) { std::filesystem::create_directory(dir_.path() / "missing"); });
  platform::TrapScope scope(machine_->traps(), designerTrap);
  LASERLN(lines()[0], "L", codes_, Program::Designer);
  EXPECT_EQ(designerTrap.errors, std::vector<int>{platform::doserr::kDeviceUnavailable});
  // No tones means that PRTERR did not take part, although the same LASERLN brings it in for the
  // list program.
  EXPECT_TRUE(term().tones().empty());
  EXPECT_EQ(machine_->traps().current(), &designerTrap);
}

}  // namespace
}  // namespace prtline
