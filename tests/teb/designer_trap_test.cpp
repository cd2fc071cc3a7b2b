// The designer's error trap: the two low tones, the device prompt with [C]ontinue retrying
// the failed operation and [Q]uit ending the program, the file-error message, and the final
// message for every other error.
#include <gtest/gtest.h>

#include "designer_run.h"
#include "platform/error_trap.h"
#include "platform/machine.h"
#include "teb/designer_trap.h"

namespace tebtest {
namespace {

// Runs op through the designer's trap as a platform operation does; false if the trap ended
// the program (then status holds the exit status).
struct TrapRun {
  // The machine is built from the key script before the constructor's body runs, so the body can
  // already reach the video and the traps through platform::machine().
  testsupport::HeadlessMachine hm;
  teb::DesignerTrap trap;
  int calls = 0;
  bool ended = false;
  int status = -1;

  TrapRun(const std::string& keys, std::vector<int> results) : hm(keys) {
    // The cursor starts at a place of its own, row 7, column 33, so that a test can tell whether
    // the prompt on row 25 put it back.
    platform::machine().video().cursor() = platform::Cursor{7, 33, true, platform::CursorShape::Underline};
    // The trap is installed only until the constructor returns, so the whole operation has to run
    // inside it.
    const platform::TrapScope scope(platform::machine().traps(), trap);
    hm.run([&] {
      try {
        // Each attempt takes the next result, 0 being success. With {71, 71, 0} the third attempt
        // succeeds and calls is 3; an attempt beyond the list makes at() throw.
        platform::machine().traps().retry([&] { return results.at(static_cast<std::size_t>(calls++)); });
      } catch (const platform::ProgramEnd& end) {
        ended = true;
        status = end.status;
      }
    });
  }
  std::string row25(std::size_t frame) { return hm.terminal().frames().at(frame).row(25); }
};

TEST(DesignerTrap, DeviceErrorsOfferContinueWhichRetries) {
  struct Case {
    int error;
    std::string text;
  };
  const std::vector<Case> cases = {
      {24, "│Error: 24 (Printer/Disk).  Check it out.  Press: [C]ontinue or [Q]uit TEB"},
      {25, "│Error: 25 (Printer/Disk).  Check it out.  Press: [C]ontinue or [Q]uit TEB"},
      {27, "│Error: 27 (Printer/Disk).  Check it out.  Press: [C]ontinue or [Q]uit TEB"},
      {57, "│Error: 57 (Printer/Disk).  Check it out.  Press: [C]ontinue or [Q]uit TEB"},
      {61, "│Error: 61 (Printer/Disk).  Check it out.  Press: [C]ontinue or [Q]uit TEB"},
      {67, "│Error: 67 (Printer/Disk).  Check it out.  Press: [C]ontinue or [Q]uit TEB"},
      {68, "│Error: 68 (Printer/Disk).  Check it out.  Press: [C]ontinue or [Q]uit TEB"},
      {70, "│Error: 70 (Disk not ready).  Check it out.  Press: [C]ontinue or [Q]uit TEB"},
      {71, "│Error: 71 (Disk not ready).  Check it out.  Press: [C]ontinue or [Q]uit TEB"},
      {72, "│Error: 72 (Printer/Disk).  Check it out.  Press: [C]ontinue or [Q]uit TEB"},
  };
  for (const Case& c : cases) {
    // 'x' and Esc are no answer to the prompt and leave it waiting; 'c' then retries, and the
    // second result, 0, ends the operation.
    TrapRun run("'x' Esc 'c'", {c.error, 0});
    EXPECT_FALSE(run.ended) << c.error;
    EXPECT_EQ(run.calls, 2) << c.error;
    EXPECT_EQ(run.row25(0), cells(c.text, 80)) << c.error;
    // The text is shorter than the row, so column 80 shows that the bar's colour reaches the edge.
    EXPECT_EQ(run.hm.terminal().frames().at(0).attr(25, 80), 112);
    const std::vector<platform::ToneRecord> tones = {{250, 2}, {150, 2}};
    // The whole list is compared: the two refused keys must add no tone.
    EXPECT_EQ(run.hm.terminal().tones(), tones);
    EXPECT_EQ(run.hm.screen().cursor.row, 7);
    EXPECT_EQ(run.hm.screen().cursor.col, 33);
  }
}

TEST(DesignerTrap, ContinueRetriesAsOftenAsTheOperationFails) {
  // Each failure asks again and uses up one key; both cases of the letter are taken.
  TrapRun run("'C' 'c'", {71, 71, 0});
  EXPECT_FALSE(run.ended);
  EXPECT_EQ(run.calls, 3);
}

TEST(DesignerTrap, QuitEndsAfterTheFinalMessage) {
  // 'q' answers the prompt and 'x' the final message's key wait. The 0 is not used, as calls stays
  // 1.
  TrapRun run("'q' 'x'", {71, 0});
  EXPECT_TRUE(run.ended);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.calls, 1);
  EXPECT_EQ(run.row25(1), cells("│ Error 71.  Can't continue.  Press any key to Exit to DOS", 80));
  const platform::Frame screen = run.hm.screen();
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(rowText(screen, r), std::string(80, ' ')) << r;
  EXPECT_EQ(screen.attr(25, 1), 7);
}

TEST(DesignerTrap, FileErrorsEndThroughTheirOwnMessage) {
  for (int error : {53, 64, 75, 76}) {
    // Here 'c' does not mean continue: it is just the key that leaves the first message, and 'x'
    // leaves the second.
    TrapRun run("'c' 'x'", {error, 0});
    EXPECT_TRUE(run.ended) << error;
    EXPECT_EQ(run.row25(0),
              cells("│FILE Error.  Path error or can't find file.  Can't continue; press a key. . .", 80));
    EXPECT_EQ(run.row25(1), cells("│ Error " + std::to_string(error) +
                                      ".  Can't continue.  Press any key to Exit to DOS", 80));
  }
}

TEST(DesignerTrap, AnyOtherErrorEndsAtOnce) {
  // One key is enough, since the final message is already in frame 0 with no prompt before it.
  TrapRun run("'c'", {5, 0});
  EXPECT_TRUE(run.ended);
  EXPECT_EQ(run.calls, 1);
  EXPECT_EQ(run.row25(0), cells("│ Error 5.  Can't continue.  Press any key to Exit to DOS", 80));
}

}  // namespace
}  // namespace tebtest
