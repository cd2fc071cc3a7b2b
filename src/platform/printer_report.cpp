// What --printer says about LPT1.
#include "platform/printer_report.h"

#include <unistd.h>

#include <cstdlib>
#include <sstream>

#include "platform/error_trap.h"
#include "platform/printer_ipp.h"
#include "platform/printer_port.h"

namespace platform {

namespace {

// The words a shell runs itself, found without a search of PATH.
bool isShellWord(const std::string& word) {
  static const char* const kWords[] = {":",    "exec",   "eval", "true", "false", "echo",
                                       "printf", "command", "set",  "test", "[",    "{",
                                       "(",    "cd",     "read", "if",   "for",   "while"};
  for (const char* w : kWords) {
    if (word == w) return true;
  }
  return false;
}

// The command's first word, when the shell could not find it: "" when it can be run.
std::string commandProblem(const std::string& command) {
  std::istringstream words(command);
  std::string first;
  words >> first;
  if (first.empty()) return "no command given";
  // An assignment or a redirection first: leave the judgement to the shell.
  if (first.find('=') != std::string::npos || first[0] == '<' || first[0] == '>' ||
      isShellWord(first)) {
    return "";
  }
  if (first.find('/') != std::string::npos) {
    return ::access(first.c_str(), X_OK) == 0 ? "" : first + ": command not found";
  }
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path != nullptr ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    const std::string candidate = (dir.empty() ? "." : dir) + "/" + first;
    if (::access(candidate.c_str(), X_OK) == 0) return "";
  }
  return first + ": command not found";
}

const char* printerStateName(int state) {
  switch (state) {
    case ippstate::kIdle: return "idle";
    case ippstate::kProcessing: return "processing";
    case ippstate::kStopped: return "stopped";
    default: return "unknown";
  }
}

// An IPP printer's lines: its name, state and reasons as it gave them, then the verdict.
int reportIppPrinter(const std::string& destination, std::ostream& out) {
  const PortTimeouts timeouts;
  const EndCheck noEnd;
  const IppJobWatch noWatch;
  IppDestination printer(destination, timeouts, noEnd, noWatch);
  const IppCondition now = printer.condition();
  if (const auto& facts = printer.lastFacts()) {
    out << "printer: " << printer.printerName() << "\n";
    out << "state: " << printerStateName(facts->state);
    if (!facts->stateMessage.empty()) out << " (" << facts->stateMessage << ")";
    out << "\n";
    std::string reasons;
    for (const std::string& r : facts->reasons) reasons += (reasons.empty() ? "" : ", ") + r;
    out << "reasons: " << (reasons.empty() ? "none" : reasons) << "\n";
    if (!facts->acceptingJobs) out << "accepting jobs: no\n";
  }
  if (now.words.empty()) {
    out << "ready\n";
    return 0;
  }
  out << "not ready: " << now.words << "\n";
  return 1;
}

}  // namespace

int reportPrinter(const std::string& destination, std::ostream& out) {
  TrapStack traps;
  PrinterPort port(destination, traps);
  out << "LPT1 = " << (destination.empty() ? "LPT1.PRN (the default, in the current directory)"
                                           : destination)
      << "\n";
  out << "kind: " << printerKindName(port.kind()) << "\n";
  if (port.kind() == PrinterKind::Ipp) return reportIppPrinter(destination, out);
  const std::uint8_t status = port.status();
  std::string problem = port.problem();
  const bool ready = (status & prnstat::kNotBusy) != 0 && (status & prnstat::kOutOfPaper) == 0;
  const bool isCommand =
      port.kind() == PrinterKind::Command || port.kind() == PrinterKind::PdfCommand;
  if (ready && problem.empty() && isCommand) problem = commandProblem(port.command());
  if (!ready && problem.empty()) {
    problem = (status & prnstat::kOutOfPaper) != 0 ? "out of paper" : "busy or switched off";
  }
  if (problem.empty()) {
    out << "ready\n";
    return 0;
  }
  out << "not ready: " << problem << "\n";
  return 1;
}

}  // namespace platform
