// PRNREADY with an IPP printer or a CUPS queue (real ones, on loopback): the printer error line
// as for any printer, and above it the destination with the printer's words, for a tray that
// is empty, a job the printer aborted, a queue stopped and a queue not accepting jobs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/headless_terminal.h"
#include "platform/machine.h"
#include "platform/printer_port.h"
#include "support/ipp_servers.h"
#include "support/screen_run.h"
#include "support/temp_dir.h"
#include "tav/tavsubs/tavsubs.h"

namespace tav {
namespace {

using testsupport::TestCups;
using testsupport::TestPrinter;

// Rows 24 and 25 at the wait for Return or F10 after [R]eady, and the answer.
struct Asked {
  std::string row24, row25, answer;
};

Asked askReady(const std::string& printer) {
  platform::HeadlessTerminal terminal("r F10");
  platform::MachineSettings settings;
  settings.printer = printer;
  platform::Machine machine(terminal, settings);
  platform::installMachine(&machine);
  Asked asked;
  try {
    PRNREADY(ListColours::colour(), asked.answer, 1);
  } catch (const platform::ScriptEnded&) {
    asked.answer = "script ended";
  }
  platform::installMachine(nullptr);
  const auto& frames = terminal.frames();
  if (frames.size() >= 2) {
    asked.row24 = testsupport::rowText(frames[1], 24);
    asked.row25 = testsupport::rowText(frames[1], 25);
  }
  return asked;
}

std::string trimmed(std::string s) {
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

TEST(PrnReadyIpp, ThePrintersWordsStandAboveThePrinterErrorLine) {
  testsupport::TempDir dir;
  TestPrinter printer(dir.path());
  ASSERT_TRUE(printer.started()) << printer.log();
  testsupport::TempDir other;
  TestPrinter aborting(other.path(), {.jobs = TestPrinter::Jobs::Abort});
  ASSERT_TRUE(aborting.started()) << aborting.log();
  TestCups cups(dir.path());
  ASSERT_TRUE(cups.started()) << cups.log();
  ASSERT_EQ(cups.addQueue("stopped", printer.uri()), 0) << cups.log();
  ASSERT_EQ(cups.stopQueue("stopped", "new drum"), 0);
  ASSERT_EQ(cups.addQueue("closed", printer.uri()), 0) << cups.log();
  ASSERT_EQ(cups.rejectJobs("closed"), 0) << cups.log();
  ::setenv("CUPS_SERVER", cups.socket().c_str(), 1);
  {
    // A job the printer gave up on, out of paper.
    platform::TrapStack traps;
    platform::PrinterPort port(aborting.uri(), traps);
    port.write("\x1b" "EHello\f");
    struct Quit final : platform::ErrorTrap {
      void onError(int) override { throw platform::ProgramEnd{3}; }
    } quit;
    const platform::TrapScope scope(traps, quit);
    EXPECT_THROW(port.endJob(), platform::ProgramEnd);
  }
  printer.emptyTray();
  struct Case {
    std::string printer;
    std::string words;
  };
  const std::vector<Case> cases = {
      {printer.uri(), "out of paper"},
      {aborting.uri(), "out of paper"},
      {"cups:stopped", "stopped (new drum)"},
      {"cups:closed", "not accepting jobs"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.printer);
    const Asked asked = askReady(c.printer);
    EXPECT_EQ(asked.answer, "Q");
    EXPECT_EQ(trimmed(asked.row24), "LPT1 = " + c.printer + ": " + c.words);
    EXPECT_NE(asked.row25.find("Printer error [LPT1]."), std::string::npos) << asked.row25;
  }
  ::unsetenv("CUPS_SERVER");
}

}  // namespace
}  // namespace tav
