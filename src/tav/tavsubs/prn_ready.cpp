// PRNREADY: the check before a print that LPT1 is ready, asked in MSGBOX and then read from
// the printer's status byte until the printer is ready or the user gives up.
#include <array>
#include <cstdint>
#include <optional>

#include "lib/minput/minput.h"
#include "lib/prtline/prterr.h"
#include "lib/screen/devices.h"
#include "lib/screen/screen.h"
#include "platform/key.h"
#include "platform/machine.h"
#include "tav/tavsubs/msg_box.h"
#include "tav/tavsubs/tavsubs.h"

namespace tav {

namespace {

constexpr int kSavedTop = 8, kSavedBottom = 25;
constexpr int kOutOfPaper = 0x20, kNotBusy = 0x80;

bool printerReady() {
  int status = 1;  // LPT1
  screen::PRNSTAT(status);
  return (status & kOutOfPaper) == 0 && (status & kNotBusy) != 0;
}

}  // namespace

void PRNREADY(const ListColours& colours, std::string& answer, int ask) {
  answer.clear();
  std::array<std::int16_t, (kSavedBottom - kSavedTop + 1) * platform::kScreenCols> saved{};
  screen::SAVESCRN(kSavedTop, 1, kSavedBottom, platform::kScreenCols, saved);

  bool check = true;
  if (ask != 0) {
    while (answer != "R") {
      MSGBOX(colours, answer, "RDQ", "Is your printer (LPT1) ready?",
             "Press: [R]eady or [D]on't Check LPT1", "Q]uit = Abort Printing");
      if (answer == "Q" || answer == "D") {
        check = false;
        break;
      }
    }
  }
  while (check && !printerReady()) {
    STATUSMSG("Printer error [LPT1].  Fix it and press [Return].  [F10] = Abort Printing");
    // A network printer says what is wrong with it: its words above the message line.
    std::optional<prtline::PrinterProblemShown> words;
    if (platform::machine().printer().kind() == platform::PrinterKind::Ipp) words.emplace();
    platform::machine().tone(50, 2);
    constexpr std::uint8_t kF10 = platform::scan::kF1 + 9;
    const std::uint8_t ended =
        minput::askKey("", "", std::string(1, static_cast<char>(kF10)), kMessageAttr).exitKey;
    if (ended == kF10) {
      answer = "Q";
      break;
    }
    answer = std::string(1, static_cast<char>(ended));  // Return or Esc: look again
  }
  screen::RESTSCRN(kSavedTop, 1, kSavedBottom, platform::kScreenCols, saved);
}

}  // namespace tav
