// PRNSTAT and VIDTYPE.
#include "lib/screen/devices.h"

#include <gtest/gtest.h>

#include "platform/printer_port.h"
#include "support/headless.h"
#include "support/temp_dir.h"

namespace screen {
namespace {

TEST(Devices, PrinterOneReportsThePortOthersAreNeverReady) {
  testsupport::TempDir dir;
  platform::MachineSettings settings;
  settings.printer = (dir.path() / "out.prn").string();
  testsupport::HeadlessMachine hm("", settings);
  int printer = 1;
  // The argument goes in as the printer number and comes back as the status, so it has to be set
  // again before each call.
  PRNSTAT(printer);
  EXPECT_EQ(printer, hm.machine().printer().status());
  EXPECT_EQ(printer & platform::prnstat::kNotBusy, platform::prnstat::kNotBusy);
  EXPECT_EQ(printer & platform::prnstat::kOutOfPaper, 0);
  // Numbers below and above 1 give the fixed status, whose not-busy bit is clear, even though a
  // printer is configured.
  for (int other : {0, 2, 3, -1}) {
    printer = other;
    PRNSTAT(printer);
    EXPECT_EQ(printer, kNoPrinterStatus) << other;
    EXPECT_EQ(printer & platform::prnstat::kNotBusy, 0) << other;
  }
}

TEST(Devices, VidTypeFromTheTerminalOrTheSetting) {
  struct Case {
    bool colour;
    int setting;
    int kind;
  };
  // A setting of 1, 3 or 7 is returned as it is, whatever the terminal. With 0, or with 9, the
  // terminal decides: 7 with colour, 6 without.
  for (const Case& c : {Case{true, 0, 7}, Case{false, 0, 6}, Case{true, 1, 1}, Case{false, 3, 3},
                        Case{true, 7, 7}, Case{false, 9, 6}}) {
    platform::MachineSettings settings;
    settings.terminalHasColour = c.colour;
    settings.vidType = c.setting;
    testsupport::HeadlessMachine hm("", settings);
    EXPECT_EQ(VIDTYPE(), c.kind) << c.colour << " " << c.setting;
  }
}

}  // namespace
}  // namespace screen
