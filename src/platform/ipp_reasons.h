// What an IPP printer's printer-state, printer-state-reasons and printer-is-accepting-jobs
// mean to the programs: the BIOS status byte their ready checks and traps already read (so a
// printer out of paper shows the boxes a parallel printer out of paper showed), and the
// words the boxes and `--printer` show beside them. Pure: fed the attributes' values.
//
// A reason keyword may carry a suffix (RFC 8011: -error, -warning, -report) that grades how
// much the printer minds. For the conditions of the table the grade changes nothing: a
// printer whose tray is empty says media-empty-report while idle and media-empty-warning
// once a job waits for paper, and it prints nothing either way. Keywords the table does not
// know (the many a printer or CUPS says in passing) are left out unless they end in
// "-error", which makes the printer not ready with the keyword as its words.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// printer-state's enum values.
namespace ippstate {
constexpr int kIdle = 3;
constexpr int kProcessing = 4;
constexpr int kStopped = 5;
}  // namespace ippstate

struct IppPrinterFacts {
  int state = ippstate::kIdle;
  std::vector<std::string> reasons;  // printer-state-reasons, as received
  std::string stateMessage;          // printer-state-message ("" when none)
  bool acceptingJobs = true;
};

struct IppCondition {
  std::uint8_t status;  // the BIOS status byte (prnstat)
  std::string words;    // "" when ready; else "out of paper", "stopped, door or cover open" ...
};

// One known reason: its keyword without a suffix, the status bits it sets and its words.
struct IppReason {
  std::string_view keyword;
  std::uint8_t bits;
  std::string_view words;
};
// The table, in the order the words are given when several apply (for the README's table).
const std::vector<IppReason>& ippReasonTable();

// The keyword without its -error, -warning or -report suffix.
std::string_view ippReasonKeyword(std::string_view reason);

IppCondition ippCondition(const IppPrinterFacts& facts);

// The condition of a printer that did not answer (why: the system's reason, or "").
IppCondition ippUnreachable(const std::string& why);

}  // namespace platform
