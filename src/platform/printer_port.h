// The first parallel port, LPT1: a byte stream that passes all 256 values unchanged, and the
// printer status byte.
//
// The destination comes from ZOR_PRINTER: unset, the file LPT1.PRN in the current directory;
// a path, that file (appended) or a character device such as /dev/usb/lp0 (status from the
// LPGETSTATUS ioctl); "|command", piped to a shell command (e.g. "|lp -o raw" for a CUPS
// queue). The port opens when a print run sends its first byte and closes at endJob(), so
// one print run is one job.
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
}  // namespace prnstat

class PrinterPort {
 public:
  // destination: the value of ZOR_PRINTER ("" for the default file).
  PrinterPort(std::string destination, TrapStack& traps);
  ~PrinterPort();
  PrinterPort(const PrinterPort&) = delete;
  PrinterPort& operator=(const PrinterPort&) = delete;

  // Sends bytes, opening the job on the first. A failure (24 time-out, 25 fault, 27 out of
  // paper, 57 I/O error, 68 device unavailable) goes through the trap; "continue" resends
  // what was not yet accepted.
  void write(std::string_view bytes);
  // Ends the job: closes the file, device or pipe (waiting for the command to finish).
  void endJob();
  // The BIOS status byte: a file or pipe is ready (not busy, selected).
  std::uint8_t status();

  const std::string& destination() const { return destination_; }

 private:
  int openJob();  // 0 or a DOS error number
  std::string destination_;
  TrapStack& traps_;
  int fd_ = -1;
  int childPid_ = -1;
  bool isDevice_ = false;
};

}  // namespace platform
