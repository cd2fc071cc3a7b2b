// The table of printer-state-reasons and the condition they make.
#include "platform/ipp_reasons.h"

#include <algorithm>

#include "platform/printer_status.h"

namespace platform {

namespace {

using namespace prnstat;

// The bits a condition adds once "not busy" is taken away: a parallel printer out of paper
// raised paper-out and error, a printer switched offline dropped "selected", a fault raised
// error alone.
constexpr std::uint8_t kPaperOut = kOutOfPaper | kIoError | kSelected;
constexpr std::uint8_t kFault = kIoError | kSelected;
constexpr std::uint8_t kOffline = kIoError;

bool endsWith(std::string_view s, std::string_view tail) {
  return s.size() > tail.size() && s.substr(s.size() - tail.size()) == tail;
}

void addWords(std::string& words, std::string_view more) {
  if (more.empty()) return;
  // Two reasons can say the same (media-empty with media-needed, stopped with paused).
  std::size_t at = 0;
  while (at < words.size()) {
    const std::size_t end = std::min(words.find(", ", at), words.size());
    if (std::string_view(words).substr(at, end - at) == more) return;
    at = end + 2;
  }
  if (!words.empty()) words += ", ";
  words += more;
}

}  // namespace

const std::vector<IppReason>& ippReasonTable() {
  static const std::vector<IppReason> kTable = {
      {"media-empty", kPaperOut, "out of paper"},
      {"media-needed", kPaperOut, "out of paper"},
      {"media-jam", kFault, "paper jam"},
      {"door-open", kFault, "door or cover open"},
      {"cover-open", kFault, "door or cover open"},
      {"interlock-open", kFault, "door or cover open"},
      {"toner-empty", kFault, "toner empty"},
      {"marker-supply-empty", kFault, "toner empty"},
      {"offline", kOffline, "offline"},
      {"shutdown", kOffline, "offline"},
      {"paused", kOffline, "stopped"},
      {"moving-to-paused", kOffline, "stopped"},
  };
  return kTable;
}

std::string_view ippReasonKeyword(std::string_view reason) {
  for (const std::string_view suffix : {"-error", "-warning", "-report"}) {
    if (endsWith(reason, suffix)) return reason.substr(0, reason.size() - suffix.size());
  }
  return reason;
}

IppCondition ippCondition(const IppPrinterFacts& facts) {
  std::uint8_t bits = 0;
  std::string words;
  if (facts.state == ippstate::kStopped) {
    bits |= kOffline;
    addWords(words, "stopped");
  }
  for (const std::string& reason : facts.reasons) {
    const std::string_view keyword = ippReasonKeyword(reason);
    if (keyword == "none") continue;
    const auto& table = ippReasonTable();
    const auto known = std::find_if(table.begin(), table.end(),
                                    [&](const IppReason& r) { return r.keyword == keyword; });
    if (known != table.end()) {
      bits |= known->bits;
      addWords(words, known->words);
    } else if (endsWith(reason, "-error")) {
      bits |= kFault;
      addWords(words, keyword);
    }
  }
  if (!facts.acceptingJobs) {
    bits |= kFault;
    addWords(words, "not accepting jobs");
  }
  // A stopped queue's operator usually says why (cupsdisable -r): the words end with it.
  if (!words.empty() && facts.state == ippstate::kStopped && !facts.stateMessage.empty()) {
    words += " (" + facts.stateMessage + ")";
  }
  if (words.empty()) return {kReady, ""};
  return {bits, words};
}

IppCondition ippUnreachable(const std::string& why) {
  return {kUnavailable, why.empty() ? "unreachable" : "unreachable: " + why};
}

}  // namespace platform
