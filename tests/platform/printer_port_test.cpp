// LPT1 destinations: the default file, a named file, a device, a shell command; failures
// through the trap and the resend after "continue".
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "file_size_limit.h"
#include "platform/printer_port.h"
#include "recording_trap.h"
#include "support/temp_dir.h"

namespace platform {
namespace {

using testsupport::ScopedCwd;
using testsupport::TempDir;

// Holds each byte value from 0 to 255 once, in order, so a destination that drops or translates
// control characters, the zero byte or the high half fails the comparison.
std::string allBytes() {
  std::string s;
  // The counter is an int because an unsigned byte would wrap to 0 and never reach 256.
  for (int b = 0; b < 256; ++b) s += static_cast<char>(b);
  return s;
}

class PrinterPortTest : public ::testing::Test {
 protected:
  PrinterPortTest() : cwd_(tmp_.path()), slot_(traps_) {}

  // Installs a trap for the rest of the test.
  RecordingTrap& trap(std::function<void(int)> fix = {}) { return slot_.install(std::move(fix)); }
  std::string at(const std::string& relative) const { return (tmp_.path() / relative).string(); }

  // Declaration order matters: cwd_ is built from the path of tmp_, and slot_ keeps a reference to
  // traps_. Members are destroyed in reverse, so slot_ lets go of its trap while traps_ still
  // exists.
  TempDir tmp_;
  ScopedCwd cwd_;
  TrapStack traps_;
  TrapSlot slot_;
};

TEST_F(PrinterPortTest, DestinationsTakeEveryByteOneJobPerRun) {
  struct Case {
    std::string destination;
    std::string file;      // where the bytes end up
    std::string jobTrail;  // what the destination adds after each job
  };
  // In the piped case cat reads to the end of its input before printf runs, so each run of the
  // command leaves one end marker; >> keeps the first job's output when the second job runs the
  // command again.
  const std::vector<Case> cases = {
      {"", "LPT1.PRN", ""},
      {at("out.prn"), "out.prn", ""},
      {"|(cat; printf '<end>') >> " + at("piped.prn"), "piped.prn", "<end>"},
  };
  const std::string bytes = allBytes();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.destination);
    RecordingTrap& t = trap();
    PrinterPort port(c.destination, traps_);
    EXPECT_EQ(port.status(), prnstat::kNotBusy | prnstat::kSelected);
    EXPECT_FALSE(port.jobOpen());
    port.write("job one;");
    EXPECT_TRUE(port.jobOpen());
    port.endJob();
    EXPECT_FALSE(port.jobOpen());
    // Were each piece a job of its own, the piped case would show an extra end marker after the
    // first 100 bytes.
    port.write(bytes.substr(0, 100));  // one job in several pieces
    port.write(bytes.substr(100));
    port.endJob();
    port.endJob();  // no job open: nothing happens
    EXPECT_EQ(tmp_.read(c.file), "job one;" + c.jobTrail + bytes + c.jobTrail);
    EXPECT_TRUE(t.errors.empty());
  }
}

TEST_F(PrinterPortTest, ACharacterDeviceWithoutStatusIsReady) {
  RecordingTrap& t = trap();
  PrinterPort port("/dev/null", traps_);
  EXPECT_EQ(port.status(), prnstat::kReady);
  port.write(allBytes());
  EXPECT_EQ(port.status(), prnstat::kReady);
  port.endJob();
  EXPECT_TRUE(t.errors.empty());
}

TEST_F(PrinterPortTest, AnUnopenableDestinationReachesTheTrapAndContinuesOnceFixed) {
  const std::string dest = at("spool/out.prn");  // the directory is missing: fails for root too
  PrinterPort port(dest, traps_);
  EXPECT_EQ(port.status(), prnstat::kUnavailable);
  RecordingTrap& t = trap([&](int) { std::filesystem::create_directory(tmp_.path() / "spool"); });
  port.write("abc");
  port.write("def");
  port.endJob();
  // One error for two writes: the fix creates the folder during the first, so "abc" goes through
  // on the retry and "def" meets no fault.
  EXPECT_EQ(t.errors, (std::vector<int>{doserr::kDeviceUnavailable}));
  EXPECT_EQ(tmp_.read("spool/out.prn"), "abcdef");
  EXPECT_EQ(port.status(), prnstat::kReady);
}

TEST_F(PrinterPortTest, ATrapThatEndsTheProgramEndsTheOperation) {
  std::filesystem::create_directory(tmp_.path() / "adir");
  PrinterPort port(at("adir"), traps_);
  EXPECT_EQ(port.status(), prnstat::kUnavailable);
  RecordingTrap& t = trap();
  EXPECT_THROW(port.write("x"), ProgramEnd);
  EXPECT_EQ(t.errors, (std::vector<int>{doserr::kDeviceUnavailable}));
  EXPECT_FALSE(port.jobOpen());
}

TEST_F(PrinterPortTest, AWriteCutShortResendsOnlyTheRest) {
  // 700 + 256 + 300 = 1256 bytes, well over the 600 given to the limit below. Sending everything
  // again after a partial write would make the file longer than this string.
  const std::string bytes = std::string(700, 'x') + allBytes() + std::string(300, 'y');
  PrinterPort port(at("out.prn"), traps_);
  FileSizeLimit limit(600);
  RecordingTrap& t = trap([&](int) { limit.lift(); });
  port.write(bytes);
  port.endJob();
  EXPECT_EQ(t.errors, (std::vector<int>{doserr::kDeviceIO}));
  EXPECT_EQ(tmp_.read("out.prn"), bytes);
}

TEST_F(PrinterPortTest, ACommandThatCannotStartIsADeviceErrorNotAHang) {
  PrinterPort port("|" + at("bin/printcmd"), traps_);
  EXPECT_EQ(port.status(), prnstat::kReady);  // a command cannot be asked before it runs
  RecordingTrap& ends = trap();
  EXPECT_THROW(
      {
        port.write("never");
        port.endJob();
      },
      ProgramEnd);
  // Checked before the next trap() call, which destroys the trap that this reference points to.
  EXPECT_EQ(ends.errors, (std::vector<int>{doserr::kDeviceUnavailable}));
  EXPECT_FALSE(port.jobOpen());

  // Once the command is there, "continue" gives it the whole job, once.
  RecordingTrap& fixes = trap([&](int) {
    // The script appends, so a job delivered twice would double the text instead of overwriting
    // it.
    const auto script = tmp_.write("bin/printcmd", "#!/bin/sh\ncat >> '" + at("got.prn") + "'\n");
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  });
  port.write("hello ");
  port.write(allBytes());
  port.endJob();
  EXPECT_EQ(fixes.errors, (std::vector<int>{doserr::kDeviceUnavailable}));
  EXPECT_EQ(tmp_.read("got.prn"), "hello " + allBytes());
}

TEST_F(PrinterPortTest, ACommandThatFailsIsADeviceFault) {
  // The shell itself starts, but its redirection fails on the missing folder, so the expected
  // error differs from that of a command that is not there.
  PrinterPort port("|cat > " + at("missing/dir/x.prn"), traps_);
  RecordingTrap& t = trap();
  EXPECT_THROW(
      {
        port.write("data");
        port.endJob();
      },
      ProgramEnd);
  EXPECT_EQ(t.errors, (std::vector<int>{doserr::kDeviceFault}));
}

TEST(PrinterStatus, LinuxStatusBecomesTheBiosByte) {
  struct Case {
    int raw;
    bool usb;
    std::uint8_t bios;
  };
  using namespace prnstat;
  // For a parallel port, 0x80 set gives kNotBusy, while 0x40 and 0x08 count when clear: 0x80 |
  // 0x10 | 0x08 lacks 0x40 and so gains kAcknowledge. With usb true, 0x80 and 0x40 are clear in
  // each row, yet 0x10 | 0x08 still gives kNotBusy and no kAcknowledge.
  const Case cases[] = {
      {0x80 | 0x40 | 0x10 | 0x08, false, kNotBusy | kSelected},               // ready
      {0x80 | 0x40 | 0x20 | 0x10 | 0x08, false, kNotBusy | kOutOfPaper | kSelected},
      {0x40 | 0x10, false, kSelected | kIoError},                             // busy, error
      {0x80 | 0x10 | 0x08, false, kNotBusy | kAcknowledge | kSelected},
      {0x10 | 0x08, true, kNotBusy | kSelected},                               // USB: ready
      {0x20 | 0x10 | 0x08, true, kOutOfPaper | kSelected},
      {0x10, true, kSelected | kIoError},
      {0x08, true, 0},                                                         // not selected
  };
  for (const Case& c : cases) {
    EXPECT_EQ(biosStatusFromLp(c.raw, c.usb), c.bios) << c.raw << " usb " << c.usb;
  }
}

}  // namespace
}  // namespace platform
