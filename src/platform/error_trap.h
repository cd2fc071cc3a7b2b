// The error trap: the programs' "on error" handling. A platform operation that fails hands its
// DOS error number to the trap on top of the stack. The trap shows its prompt and either
// returns, which retries the failed operation, or throws ProgramEnd, which ends the program
// (caught once, in each program's run()).
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform {

// DOS/BASIC error numbers that the platform reports.
namespace doserr {
constexpr int kDeviceTimeout = 24;
constexpr int kDeviceFault = 25;
constexpr int kOutOfPaper = 27;
constexpr int kInternalError = 51;
constexpr int kBadFileMode = 54;
constexpr int kFileNotFound = 53;
constexpr int kFileAlreadyOpen = 55;
constexpr int kDeviceIO = 57;
constexpr int kFileAlreadyExists = 58;
constexpr int kDiskFull = 61;
constexpr int kInputPastEnd = 62;
constexpr int kBadRecordNumber = 63;
constexpr int kBadFileName = 64;
constexpr int kTooManyFiles = 67;
constexpr int kDeviceUnavailable = 68;
constexpr int kPermissionDenied = 70;
constexpr int kDiskNotReady = 71;
constexpr int kDiskMedia = 72;
constexpr int kRename = 74;
constexpr int kPathFileAccess = 75;
constexpr int kPathNotFound = 76;
}  // namespace doserr

// Thrown to end the program; carries the exit status. Only the traps and the programs' own
// leave commands throw it, only run() catches it.
struct ProgramEnd {
  int status = 0;
};

class ErrorTrap {
 public:
  virtual ~ErrorTrap() = default;
  // Return to retry the failed operation; throw ProgramEnd to end the program.
  virtual void onError(int errorNumber) = 0;
};

class TrapStack {
 public:
  void push(ErrorTrap* trap) { traps_.push_back(trap); }
  void pop() {
    if (!traps_.empty()) traps_.pop_back();
  }
  ErrorTrap* current() const { return traps_.empty() ? nullptr : traps_.back(); }

  // Hands one failure to the current trap. With no trap installed the program ends with
  // status 1 (and the error number kept for the final message).
  void fail(int errorNumber);

  // Runs op until it reports success: op returns 0 or a DOS error number, and every failure
  // goes through fail(), so "continue" runs op again. A template rather than a std::function,
  // so that a record read or written whole on the first try (the index does thousands a
  // second) costs its system call and nothing else.
  template <typename Op>
  void retry(Op&& op) {
    for (int err = op(); err != 0; err = op()) fail(err);
  }

  int lastUntrappedError() const { return lastUntrapped_; }

 private:
  std::vector<ErrorTrap*> traps_;
  int lastUntrapped_ = 0;
};

// Installs a trap for a scope.
class TrapScope {
 public:
  TrapScope(TrapStack& stack, ErrorTrap& trap) : stack_(stack) { stack_.push(&trap); }
  ~TrapScope() { stack_.pop(); }
  TrapScope(const TrapScope&) = delete;
  TrapScope& operator=(const TrapScope&) = delete;

 private:
  TrapStack& stack_;
};

// Marks a trap as busy with its prompt for a scope, however the scope is left: the traps end
// the program on an error that happens while they are busy instead of prompting again.
class TrapBusy {
 public:
  explicit TrapBusy(bool& busy) : busy_(busy) { busy_ = true; }
  ~TrapBusy() { busy_ = false; }
  TrapBusy(const TrapBusy&) = delete;
  TrapBusy& operator=(const TrapBusy&) = delete;

 private:
  bool& busy_;
};

// The DOS error number for a Linux errno.
int dosErrorFromErrno(int err, int fallback);
// The DOS error number for a device (a printer, its command's pipe, its PDF's temporary file)
// that could not be opened: too many files when the process is out of descriptors, otherwise
// device unavailable.
int deviceOpenError(int err);

}  // namespace platform
