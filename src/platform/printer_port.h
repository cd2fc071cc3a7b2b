// The first parallel port, LPT1: a byte stream that passes all 256 values unchanged, and the
// printer status byte.
//
// The destination comes from ZOR_PRINTER: unset, the file LPT1.PRN in the process's working
// directory; a path, that file (appended) or a character device such as /dev/usb/lp0 (status
// from the LPGETSTATUS ioctl); "|command", piped to `/bin/sh -c command` (e.g. "|lp -o raw"
// for a CUPS queue; the command's own output and messages are discarded so that they cannot
// reach the screen). The port opens when a print run sends its first byte and closes at
// endJob(), so one print run is one job.
//
// Errors go through the trap as the device errors the programs' traps let the user retry:
//   a destination that cannot be opened (a directory, a missing directory on the way, no
//     permission, a device that is not there, a command /bin/sh cannot start)  68 device
//     unavailable (67 too many files when the process is out of descriptors);
//   a command that ends before it took the whole job, or fails              25 device fault;
//     (a command that does not exist ends with 127 and is 68, as above)
//   a device that is out of paper                                          27 out of paper;
//   a device that does not answer (busy, would block, timed out)            24 device time-out;
//   any other write failure (a full disk under the file included)           57 device I/O error.
// "continue" goes on with exactly the bytes not yet accepted, after opening the destination
// again when it had to be closed. A command that failed gets the job again from its first
// byte: the new command must see the whole job once, and the failed one printed nothing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

class TrapStack;

// Status bits as the PC BIOS reports them.
namespace prnstat {
constexpr std::uint8_t kTimeout = 0x01;
constexpr std::uint8_t kIoError = 0x08;
constexpr std::uint8_t kSelected = 0x10;
constexpr std::uint8_t kOutOfPaper = 0x20;
constexpr std::uint8_t kAcknowledge = 0x40;
constexpr std::uint8_t kNotBusy = 0x80;

// A destination that takes bytes: a file or a pipe, always.
constexpr std::uint8_t kReady = kNotBusy | kSelected;
// A destination that cannot be opened: no "not busy", so the ready checks report it.
constexpr std::uint8_t kUnavailable = kTimeout | kIoError;
}  // namespace prnstat

// The BIOS status byte for the status the Linux LPGETSTATUS ioctl gives. A parallel port
// reports its status lines (bit 7 busy, inverted; bit 6 acknowledge and bit 3 error, both
// active low; bit 5 paper out; bit 4 selected). A USB printer reports its class status
// (bit 5 paper empty, bit 4 selected, bit 3 not error) and has no busy line: it counts as
// not busy when it is selected, has paper and reports no error.
std::uint8_t biosStatusFromLp(int lpStatus, bool usbPrinter);

class PrinterPort {
 public:
  // destination: the value of ZOR_PRINTER ("" for the default file).
  PrinterPort(std::string destination, TrapStack& traps);
  ~PrinterPort();  // ends an open job without reporting
  PrinterPort(const PrinterPort&) = delete;
  PrinterPort& operator=(const PrinterPort&) = delete;

  // Sends bytes, opening the job on the first. Failures go through the trap (see above);
  // "continue" resends what was not yet accepted. Returns once every byte is accepted.
  void write(std::string_view bytes);
  // Ends the job: closes the file, device or pipe (waiting for the command to finish; a
  // command that failed goes through the trap, and "continue" runs it again with the job).
  void endJob();
  // The BIOS status byte: a file or pipe is ready (not busy, selected); a device reports
  // its own; a destination that cannot be opened reports kUnavailable.
  std::uint8_t status();

  const std::string& destination() const { return destination_; }
  bool jobOpen() const { return fd_ >= 0; }

 private:
  bool isPipe() const { return !destination_.empty() && destination_[0] == '|'; }
  std::string filePath() const { return destination_.empty() ? "LPT1.PRN" : destination_; }
  int openJob();      // 0 or a DOS error number
  int openCommand();  // the pipe, with the job so far sent again
  int send(const char* data, std::size_t size, std::size_t& done);
  int failWrite(int err);  // closes after a failed write; the DOS error number
  int finishCommand();     // waits for the command; 0 or its DOS error number
  void closeQuietly();

  std::string destination_;
  TrapStack& traps_;
  int fd_ = -1;
  int childPid_ = -1;
  bool isDevice_ = false;
  bool usbDevice_ = false;
  std::string jobBytes_;  // a pipe job's bytes so far, for a command started again
};

}  // namespace platform
