// The first parallel port, LPT1: a byte stream that passes all 256 values unchanged, and the
// printer status byte.
//
// The destination comes from ZOR_PRINTER: unset, the file LPT1.PRN in the process's working
// directory; a path, that file (appended) or a character device such as /dev/usb/lp0 (status
// from the LPGETSTATUS ioctl); "|command", piped to `/bin/sh -c command` (printer_pipe.h);
// a path ending in ".pdf" (any case), or "pdf|command", printed on the emulated LaserJet
// into a PDF document, one per print run (printer_pdf.h); "ipp://HOST[:PORT]/PATH",
// "ipps://...", "cups:QUEUE" or "cups:", one IPP job per print run, followed to its end
// (printer_ipp.h), whose printer's state is the status. The port opens when a print run
// sends its first byte and closes at endJob(), so one print run is one job; a run of several
// jobs (beginRun .. endRun) makes one PDF document.
//
// Errors go through the trap as the device errors the programs' traps let the user retry:
//   a destination that cannot be opened (a directory, a missing directory on the way, no
//     permission, a device that is not there, a command /bin/sh cannot start, no font for
//     a PDF)                                                            68 device unavailable
//     (67 too many files when the process is out of descriptors);
//   a command that ends before it took the whole job, or fails              25 device fault;
//     (a command that does not exist ends with 127 and is 68, as above)
//   a device that is out of paper                                          27 out of paper;
//   a device that does not answer (busy, would block, timed out), a command
//     that takes nothing or does not end for 30 s                         24 device time-out;
//   any other write failure (a full disk under the file or PDF included)    57 device I/O error.
// "continue" goes on with exactly the bytes not yet accepted, after opening the destination
// again when it had to be closed. problem() gives the system's reason for the last failure
// (or the last status that was not ready), for the traps to show under their message.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ipp_job_watch.h"
#include "platform/printer_pipe.h"
#include "platform/printer_status.h"

namespace platform {

class TrapStack;
class PdfDestination;
class IppDestination;

// The BIOS status byte for the status the Linux LPGETSTATUS ioctl gives. A parallel port
// reports its status lines (bit 7 busy, inverted; bit 6 acknowledge and bit 3 error, both
// active low; bit 5 paper out; bit 4 selected). A USB printer reports its class status
// (bit 5 paper empty, bit 4 selected, bit 3 not error) and has no busy line: it counts as
// not busy when it is selected, has paper and reports no error.
std::uint8_t biosStatusFromLp(int lpStatus, bool usbPrinter);

enum class PrinterKind { File, Device, Command, PdfFile, PdfCommand, Ipp };

// What a ZOR_PRINTER value names (a path that is a character device now is a Device).
PrinterKind printerKind(const std::string& destination);
// The kind in words, for reports: "file (appended)", "PDF file", ...
const char* printerKindName(PrinterKind kind);
// The file a destination prints to when it names none: LPT1.PRN in the working folder.
inline std::string printerFileOf(const std::string& destination) {
  return destination.empty() ? "LPT1.PRN" : destination;
}
// Whether the port prints that kind on the emulated LaserJet into PDF documents.
constexpr bool printsPdf(PrinterKind kind) {
  return kind == PrinterKind::PdfFile || kind == PrinterKind::PdfCommand;
}

class PrinterPort {
 public:
  // destination: the value of ZOR_PRINTER ("" for the default file).
  PrinterPort(std::string destination, TrapStack& traps, PortTimeouts timeouts = {});
  ~PrinterPort();  // ends an open job without reporting
  PrinterPort(const PrinterPort&) = delete;
  PrinterPort& operator=(const PrinterPort&) = delete;

  // Sends bytes, opening the job on the first. Failures go through the trap (see above);
  // "continue" resends what was not yet accepted. Returns once every byte is accepted.
  void write(std::string_view bytes);
  // Ends the job: closes the file or device, waits (with a bound) for the command, completes
  // the PDF. A failure goes through the trap, and "continue" tries the end again.
  void endJob();
  // A print run of several jobs (the list program ends a job after every name's form): on a
  // PDF destination the jobs make one document, completed by the endRun that closes the
  // outermost run; elsewhere runs change nothing.
  void beginRun() {
    if (runDepth_++ == 0) lastJobSummary_.clear();
  }
  void endRun();
  // Leaves a run without completing anything (the program is ending through a trap).
  void abandonRun() {
    if (runDepth_ > 0) --runDepth_;
  }
  // A capture: from startCapture to takeCapture the bytes written are kept instead of sent
  // and ending a job ends nothing, so a print run can be made without printing (the page
  // preview shows what it would print). takeCapture gives the bytes and ends the capture.
  void startCapture() { capture_.emplace(); }
  std::string takeCapture() {
    std::string bytes = capture_.value_or(std::string());
    capture_.reset();
    return bytes;
  }

  // The BIOS status byte: a file, pipe or PDF is ready (not busy, selected); a device
  // reports its own; a destination that cannot be opened reports kUnavailable.
  std::uint8_t status();

  // While waiting for a command, the port asks this whether the program is to end (a signal
  // number, or 0) and ends the wait with ProgramEnd{128 + signal} if so.
  void setEndCheck(EndCheck check) { endCheck_ = std::move(check); }
  void setTimeouts(PortTimeouts timeouts) { timeouts_ = timeouts; }
  // Where an IPP job's state is shown while the port waits for it, and whether it is to be
  // canceled (ipp_job_watch.h).
  void setJobWatch(IppJobWatch watch) { watch_ = std::move(watch); }
  // What the run prints, for an IPP job's name ("LETTER.ZRK, list CLIENTS, 3 names").
  void setJobName(std::string name);
  // The mode of a form the run prints: an IPP job goes as the LaserJet's own bytes only when
  // every form of it was printed in LaserJet mode.
  void noteJobMode(bool laserJet);

  const std::string& destination() const { return destination_; }
  PrinterKind kind() const { return kind_; }
  // The shell command of a "|command" or "pdf|command" destination ("" for the others).
  std::string command() const;
  bool jobOpen() const;
  // The words of what the last completed job became, as they follow a count of names: "to
  // LPT1.PRN", "13 pages to letters.pdf", "to |lp -d office (it ended well)", "job 42 on
  // office-laser: completed"; "" when nothing was sent.
  const std::string& lastJobSummary() const { return lastJobSummary_; }
  // The system's reason for the last failure or not-ready status ("" when there is none).
  const std::string& problem() const { return problem_; }
  // Commands given up on while still running (each leads a process group of its own).
  std::vector<int> leftRunning() const;

 private:
  bool isPipe() const { return kind_ == PrinterKind::Command; }
  bool isPdf() const { return printsPdf(kind_); }
  bool isIpp() const { return kind_ == PrinterKind::Ipp; }
  IppDestination& ipp();
  std::string filePath() const { return printerFileOf(destination_); }
  // err, keeping reason for problem() when it is a failure.
  int noted(int err, const std::string& reason);
  // Runs op through the trap until it succeeds; problem() is "" again afterwards.
  void retry(const std::function<int()>& op);
  // The command's pipe, made on first use.
  CommandPipe& commandPipe();
  int openFile();
  int sendFile(const char* data, std::size_t size, std::size_t& done);
  int failFileWrite(int err);
  int completePdf();
  void closeQuietly();

  std::string destination_;
  PrinterKind kind_;
  TrapStack& traps_;
  PortTimeouts timeouts_;
  EndCheck endCheck_;
  int fd_ = -1;
  bool isDevice_ = false;
  bool usbDevice_ = false;
  int runDepth_ = 0;
  std::unique_ptr<CommandPipe> pipe_;  // a command destination, and a PDF's command
  std::unique_ptr<PdfDestination> pdf_;
  std::string problem_;
  std::string lastJobSummary_;
  std::optional<std::string> capture_;
  IppJobWatch watch_;
  std::unique_ptr<IppDestination> ipp_;  // after watch_, which it uses to its end
};

}  // namespace platform
