// The list program's error trap: the message for each kind of error, [C]ontinue retrying the
// failed operation, and the end of the program with its last message.
#include <gtest/gtest.h>

#include <filesystem>

#include "list_run.h"
#include "platform/machine.h"
#include "tav/list_trap.h"

namespace tavtest {
namespace {

// Constructing one plays the whole scenario, and the tests read the members afterwards. trap is
// declared after colours because it is built from it, and its callback counts the closings in
// closed.
struct Trapped {
  testsupport::HeadlessMachine hm;
  tav::ListColours colours = tav::ListColours::colour();
  int closed = 0;
  tav::ListTrap trap{colours, [this] { ++closed; }};
  int attempts = 0;
  int status = -1;  // the ProgramEnd status, -1 if the operation went through

  // An operation that fails with errorNumber failures times, then succeeds.
  Trapped(const std::string& keys, int errorNumber, int failures = 1) : hm(keys) {
    // The trap has to be in place before retry runs; the scope keeps it there until the
    // constructor ends.
    const platform::TrapScope scope(hm.machine().traps(), trap);
    hm.run([&] {
      try {
        // With failures 1 the first call gives 1 <= 1 and returns the error, the second gives 2 <=
        // 1 and returns 0, so an operation continued to success counts failures + 1 attempts.
        hm.machine().traps().retry([&] { return ++attempts <= failures ? errorNumber : 0; });
      } catch (const platform::ProgramEnd& end) {
        status = end.status;
      }
    });
  }
};

TEST(ListTrap, DeviceAndDiskErrorsOfferContinueWhichRetries) {
  struct Case {
    int error;
    std::string text;
  };
  const std::vector<Case> cases = {
      {71, "│ Error: 71 Disk not ready. Check it out.  Press: [C]ontinue or [Q]uit TAV"},
      {70, "│ Error: 70 Disk not ready. Check it out.  Press: [C]ontinue or [Q]uit TAV"},
      {27, "│ Error: 27 (Printer/Disk). Check it out.  Press: [C]ontinue or [Q]uit TAV"},
      {24, "│ Error: 24 (Printer/Disk). Check it out.  Press: [C]ontinue or [Q]uit TAV"},
      {25, "│ Error: 25 (Printer/Disk). Check it out.  Press: [C]ontinue or [Q]uit TAV"},
      {57, "│ Error: 57 (Printer/Disk). Check it out.  Press: [C]ontinue or [Q]uit TAV"},
      {68, "│ Error: 68 (Printer/Disk). Check it out.  Press: [C]ontinue or [Q]uit TAV"},
      {72, "│ Error: 72 (Printer/Disk). Check it out.  Press: [C]ontinue or [Q]uit TAV"},
  };
  for (const Case& c : cases) {
    // The x is pressed at the error line and must be ignored; the small c then continues, which
    // makes two key waits and so two frames.
    Trapped t("x c", c.error);
    EXPECT_EQ(t.status, -1) << c.error;
    EXPECT_EQ(t.attempts, 2) << "C retries the operation, which then goes through";
    ASSERT_EQ(t.hm.terminal().frames().size(), 2u) << "other keys are not taken";
    const platform::Frame& f = t.hm.terminal().frames()[0];
    // The text padded to 80 starts in column 1.
    EXPECT_EQ(f.rowUtf8(25), c.text + std::string(80 - 74, ' ')) << c.error;
    EXPECT_EQ(f.attr(25, 1), 112);
    // One pair of tones for two key waits: the ignored x does not sound them again.
    const std::vector<platform::ToneRecord> low = {{250, 2}, {150, 2}};
    EXPECT_EQ(t.hm.terminal().tones(), low);
    EXPECT_EQ(t.closed, 0);
  }
}

TEST(ListTrap, ContinueAsOftenAsTheErrorComesBack) {
  // Attempts 1 to 3 fail and each takes one C; the fourth returns 0.
  Trapped t("C C C", 71, 3);
  EXPECT_EQ(t.status, -1);
  EXPECT_EQ(t.attempts, 4);
}

TEST(ListTrap, ErrorsNotRetriedEndTheProgramAfterTheirMessages) {
  struct Case {
    std::string keys;
    int error;
    std::string first;  // "" when the end message is the only one
  };
  // In the first case Q declines the retry and x dismisses the end message. 61, 67, 53, 64, 75 and
  // 76 show a message of their own and then the end message, with a key for each; 51 and 5 go
  // straight to the end message.
  const std::vector<Case> cases = {
      {"Q x", 71, "│ Error: 71 Disk not ready."},
      {"x x", 61, "Disk Error (Full or Too Many Files/Directory Entries)."},
      {"x x", 67, "Disk Error (Full or Too Many Files/Directory Entries)."},
      {"x x", 53, "FILE Error.  Path error or can't find file.  Press a key. . ."},
      {"x x", 64, "FILE Error.  Path error or can't find file.  Press a key. . ."},
      {"x x", 75, "FILE Error.  Path error or can't find file.  Press a key. . ."},
      {"x x", 76, "FILE Error.  Path error or can't find file.  Press a key. . ."},
      {"x", 51, ""},
      {"x", 5, ""},
  };
  for (const Case& c : cases) {
    Trapped t(c.keys, c.error);
    EXPECT_EQ(t.status, 1) << c.error;
    EXPECT_EQ(t.attempts, 1) << c.error;
    EXPECT_EQ(t.closed, 1) << c.error;
    const auto& frames = t.hm.terminal().frames();
    ASSERT_EQ(frames.size(), c.first.empty() ? 1u : 2u) << c.error;
    if (!c.first.empty()) {
      EXPECT_NE(frames[0].rowUtf8(25).find(c.first), std::string::npos) << frames[0].rowUtf8(25);
    }
    const std::string end =
        "Error " + std::to_string(c.error) + ".  Can't continue.  Press any key to Exit TAV to DOS";
    EXPECT_NE(frames.back().rowUtf8(25).find(end), std::string::npos) << frames.back().rowUtf8(25);
    // The frames stop at the last key wait, so the cleared screen has to be read from the machine
    // itself.
    const platform::Frame screen = t.hm.screen();
    EXPECT_EQ(screen.rowUtf8(25), std::string(80, ' ')) << "the screen is cleared";
    EXPECT_EQ(screen.attr(25, 1), 31);
  }
}

TEST(ListTrap, TheMessageIsCentredOnTheMessageLine) {
  Trapped t("x x", 61);
  // 54 characters start at column 40 - 54 / 2 = 13 and end at 66; column 12 before them shows 119,
  // grey on grey.
  const std::string text = "Disk Error (Full or Too Many Files/Directory Entries).";  // 54
  EXPECT_EQ(t.hm.terminal().frames()[0].rowUtf8(25, 13, 66), text);
  EXPECT_EQ(t.hm.terminal().frames()[0].attr(25, 12), 119);
}

// The whole program: a list on a drive that is not ready.
TEST(ListTrap, ADriveNotReadyAtStartUpEndsThroughTheTrap) {
  testsupport::TempDir dir;
  RunOptions o;
  o.args = {"Q:CLUB"};
  ListRun run(dir, "Y c q x", o);
  EXPECT_TRUE(run.ended);
  EXPECT_EQ(run.status, 1);
  // Four keys, four waits: Y is taken before the error first shows, c retries into the same error,
  // q gives up and x leaves the end message.
  const auto& frames = run.frames();
  ASSERT_EQ(frames.size(), 4u);
  EXPECT_NE(run.afterKey(1).rowUtf8(25).find("Error: 71 Disk not ready."), std::string::npos)
      << run.afterKey(1).rowUtf8(25);
  EXPECT_NE(run.afterKey(2).rowUtf8(25).find("Error: 71 Disk not ready."), std::string::npos)
      << "C tries again; the drive is still not there";
  EXPECT_NE(run.afterKey(3).rowUtf8(25).find("Error 71.  Can't continue."), std::string::npos);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

}  // namespace
}  // namespace tavtest
