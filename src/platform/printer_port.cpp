// LPT1 on the host: a file, a character device, a shell command or a PDF, one job per print
// run.
#include "platform/printer_port.h"

#include <fcntl.h>
#include <linux/lp.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/error_trap.h"
#include "platform/host_files.h"
#include "platform/ipp_destination.h"
#include "platform/pcl/font_files.h"
#include "platform/pcl/graphics_libraries.h"
#include "platform/printer_ipp.h"
#include "platform/printer_pdf.h"
#include "platform/text/ascii_case.h"

namespace platform {

namespace {

constexpr unsigned kUsbDeviceMajor = 180;  // character devices of USB drivers (usblp)
constexpr std::string_view kPdfCommandPrefix = "pdf|";
constexpr std::string_view kPdfSuffix = ".pdf";

// Only O_NONBLOCK is dropped; the other status flags, O_APPEND among them, are read first and
// written back unchanged.
void clearNonBlocking(int fd) { ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK); }

// A device without a status to read (a serial line, /dev/null) takes bytes: ready.
std::uint8_t deviceStatus(int fd, bool usb) {
  int raw = 0;
  if (::ioctl(fd, LPGETSTATUS, &raw) != 0) return prnstat::kReady;
  return biosStatusFromLp(raw, usb);
}

// Whether path names a character device now; usb tells whether it is one of a USB printer
// driver's.
bool isCharacterDevice(const std::string& path, bool* usb = nullptr) {
  // An empty path or a failing stat counts as no device, and usb is then set to false rather than
  // left as it was. stat follows symbolic links, so a link to a device is a device.
  struct stat st {};
  const bool device = !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode);
  if (usb != nullptr) *usb = device && major(st.st_rdev) == kUsbDeviceMajor;
  return device;
}

// A string equal to the prefix matches too: "pdf|" alone is a PDF command with nothing after the
// bar.
bool startsWithIgnoringCase(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && equalsIgnoringCase(s.substr(0, prefix.size()), prefix);
}

// Longer than the suffix: ".pdf" alone is a file name, not a PDF destination.
bool endsWithIgnoringCase(std::string_view s, std::string_view suffix) {
  return s.size() > suffix.size() && equalsIgnoringCase(s.substr(s.size() - suffix.size()), suffix);
}

// Whether a file can be written at path (created, when it is not there): "" or the reason.
std::string fileProblem(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    // ENOENT also comes back when a directory on the way is missing, so the directory is looked at
    // next and its own error is the one reported.
    if (errno != ENOENT) return std::strerror(errno);
    const std::string dir = hostDirectoryOf(path);
    struct stat ds {};
    if (::stat(dir.c_str(), &ds) != 0) return std::strerror(errno);
    if (!S_ISDIR(ds.st_mode)) return std::strerror(ENOTDIR);
    // Creating an entry needs both write and search permission on the directory. The file itself
    // is not created here, so a status query leaves nothing behind.
    if (::access(dir.c_str(), W_OK | X_OK) != 0) return std::strerror(errno);
    return "";
  }
  if (S_ISDIR(st.st_mode)) return std::strerror(EISDIR);
  if (::access(path.c_str(), W_OK) != 0) return std::strerror(errno);
  return "";
}

}  // namespace

// With the values of linux/lp.h, a parallel port giving 0xD8 becomes selected and not busy. A USB
// printer gives 0x18 for the same state, and 0x38 becomes out of paper and selected, without not
// busy.
std::uint8_t biosStatusFromLp(int lpStatus, bool usbPrinter) {
  const bool paperOut = (lpStatus & LP_POUTPA) != 0;
  const bool selected = (lpStatus & LP_PSELECD) != 0;
  // Active low: a clear bit is the error, so a raw status of 0 reads as an error.
  const bool error = (lpStatus & LP_PERRORP) == 0;
  std::uint8_t s = 0;
  if (paperOut) s |= prnstat::kOutOfPaper;
  if (selected) s |= prnstat::kSelected;
  if (error) s |= prnstat::kIoError;
  if (usbPrinter) {
    if (selected && !paperOut && !error) s |= prnstat::kNotBusy;
  } else {
    if ((lpStatus & LP_PBUSY) != 0) s |= prnstat::kNotBusy;
    if ((lpStatus & LP_PACK) == 0) s |= prnstat::kAcknowledge;
  }
  return s;
}

// The order of the tests decides mixed forms. "|cat > x.pdf" is a command although it ends in
// ".pdf", because the bar is tested before the suffix, and a path ending in ".pdf" is a PDF file
// even when a device has that name.
PrinterKind printerKind(const std::string& destination) {
  if (isIppDestination(destination)) return PrinterKind::Ipp;
  if (startsWithIgnoringCase(destination, kPdfCommandPrefix)) return PrinterKind::PdfCommand;
  if (!destination.empty() && destination[0] == '|') return PrinterKind::Command;
  if (endsWithIgnoringCase(destination, kPdfSuffix)) return PrinterKind::PdfFile;
  return isCharacterDevice(destination) ? PrinterKind::Device : PrinterKind::File;
}

const char* printerKindName(PrinterKind kind) {
  switch (kind) {
    case PrinterKind::File: return "file (each print run appended)";
    case PrinterKind::Device: return "printer device";
    case PrinterKind::Command: return "command (each print run piped to it)";
    case PrinterKind::PdfFile: return "PDF file (each print run replaces it)";
    case PrinterKind::PdfCommand: return "PDF piped to a command (one per print run)";
    case PrinterKind::Ipp: return "IPP printer or CUPS queue (one job per print run)";
  }
  return "";
}

// kind_ is worked out from the member, since the parameter has been moved from by then. This
// relies on destination_ being declared before kind_.
PrinterPort::PrinterPort(std::string destination, TrapStack& traps, PortTimeouts timeouts)
    : destination_(std::move(destination)),
      kind_(printerKind(destination_)),
      traps_(traps),
      timeouts_(timeouts) {}

PrinterPort::~PrinterPort() { closeQuietly(); }

bool PrinterPort::jobOpen() const {
  return fd_ >= 0 || (pipe_ && pipe_->started()) || (pdf_ && pdf_->hasJob()) ||
         (ipp_ && ipp_->hasJob());
}

IppDestination& PrinterPort::ipp() {
  if (!ipp_) ipp_ = std::make_unique<IppDestination>(destination_, timeouts_, endCheck_, watch_);
  return *ipp_;
}

void PrinterPort::setJobName(std::string name) {
  if (isIpp()) ipp().setJobName(std::move(name));
}

void PrinterPort::noteJobMode(bool laserJet) {
  // Forms made during a capture are not printed, so they must not influence how the real job is
  // sent.
  if (isIpp() && !capture_) ipp().noteMode(laserJet);
}

std::vector<int> PrinterPort::leftRunning() const {
  return pipe_ ? pipe_->leftRunning() : std::vector<int>{};
}

std::string PrinterPort::command() const {
  switch (kind_) {
    case PrinterKind::Command: return destination_.substr(1);
    // Cuts the four characters of the prefix: "pdf|lp -o raw" gives "lp -o raw".
    case PrinterKind::PdfCommand: return destination_.substr(kPdfCommandPrefix.size());
    default: return "";
  }
}

// A success leaves problem_ alone; retry() clears it. The pipe's problem() returns a reference, so
// the text is read here, after the operation has run, whichever argument the caller evaluates
// first.
int PrinterPort::noted(int err, const std::string& reason) {
  if (err != 0) problem_ = reason;
  return err;
}

void PrinterPort::retry(const std::function<int()>& op) {
  // When this throws, the clearing below is skipped and problem_ still holds the last reason.
  traps_.retry(op);
  problem_.clear();
}

CommandPipe& PrinterPort::commandPipe() {
  // The pipe keeps references to timeouts_ and endCheck_, so later calls of the setters reach it.
  // Both members are declared before pipe_ and therefore outlive it.
  if (!pipe_) pipe_ = std::make_unique<CommandPipe>(command(), timeouts_, endCheck_);
  return *pipe_;
}

int PrinterPort::openFile() {
  const std::string path = filePath();
  isDevice_ = isCharacterDevice(path, &usbDevice_);
  // Opened without waiting (a device or pipe with nobody on the other side must not stop the
  // program here), then written to with waiting, as the printer takes the bytes.
  int flags = O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  // Appending keeps earlier runs, and lets a file opened again after a failed write go on at its
  // end.
  if (!isDevice_) flags |= O_CREAT | O_APPEND;
  const int fd = ::open(path.c_str(), flags, 0666);
  if (fd < 0) {
    problem_ = std::strerror(errno);
    return deviceOpenError(errno);
  }
  // Left non-blocking, a device with a full buffer would give EAGAIN, which failFileWrite()
  // reports as a time-out.
  clearNonBlocking(fd);
  fd_ = fd;
  return 0;
}

// Writes from done on; returns 0 or the errno that stopped it.
int PrinterPort::sendFile(const char* data, std::size_t size, std::size_t& done) {
  // done belongs to the caller and grows with each partial write. If 600 of 1000 bytes go out
  // before an error, the next call starts at byte 600 and sends the other 400.
  while (done < size) {
    const ssize_t n = ::write(fd_, data + done, size - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    // Without this, a write that takes nothing and gives no error would loop for ever.
    if (n == 0) return EIO;
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

int PrinterPort::failFileWrite(int err) {
  problem_ = std::strerror(err);
  int dos = doserr::kDeviceIO;
  switch (err) {
    // Linux printer drivers give ENOSPC when the paper is out; for a file the same number means a
    // full disk.
    case ENOSPC: dos = isDevice_ ? doserr::kOutOfPaper : doserr::kDeviceIO; break;
    case EAGAIN:
    case EBUSY:
    case ETIMEDOUT: dos = doserr::kDeviceTimeout; break;
    case ENODEV:
    case ENXIO: dos = doserr::kDeviceUnavailable; break;
    default: break;
  }
  ::close(fd_);  // "continue" opens it again: an unplugged device needs that
  // The retried operation in write() opens the destination again when it sees -1.
  fd_ = -1;
  return dos;
}

void PrinterPort::write(std::string_view bytes) {
  // An empty write must not open a job, which would create the file.
  if (bytes.empty()) return;
  if (capture_) {
    capture_->append(bytes);
    return;
  }
  if (!jobOpen()) lastJobSummary_.clear();
  try {
    if (isIpp()) {
      // Sent as one job when the run ends.
      retry([&] { return noted(ipp().keep(bytes), ipp().problem()); });
      return;
    }
    if (isPdf()) {
      if (!pdf_) {
        pdf_ = std::make_unique<PdfDestination>(kind_ == PrinterKind::PdfFile ? destination_ : "");
      }
      // Kept outside the retried operation, so that "continue" prints again without adding the
      // same bytes twice.
      pdf_->keep(bytes);
      retry([&] { return noted(pdf_->print(), pdf_->problem()); });
      return;
    }
    if (isPipe()) {
      // Appended once, before the retry, for the same reason: push() itself knows what is still to
      // be sent.
      commandPipe().append(bytes);
      retry([&] { return noted(pipe_->push(), pipe_->problem()); });
      return;
    }
    // Lives outside the lambda so that the count survives a failure and the reopening after it.
    std::size_t done = 0;
    retry([&] {
      if (fd_ < 0) {
        if (const int err = openFile()) return err;
      }
      const int err = sendFile(bytes.data(), bytes.size(), done);
      return err == 0 ? 0 : failFileWrite(err);
    });
  } catch (...) {
    closeQuietly();  // a trap that ends the program ends the job too
    throw;
  }
}

int PrinterPort::completePdf() {
  if (kind_ == PrinterKind::PdfFile) return noted(pdf_->complete(nullptr), pdf_->problem());
  // The document is complete once; then its bytes go to the command like any job's.
  if (pdf_->hasJob()) {
    int document = -1;
    std::uint64_t length = 0;
    if (const int err = noted(pdf_->handOver(document, length), pdf_->problem())) return err;
    // From here the pipe owns the descriptor and closes it. A retry after a failed finish() then
    // goes straight to finish() again, with the document already handed over.
    commandPipe().appendFile(document, length);
  }
  return pipe_ ? noted(pipe_->finish(), pipe_->problem()) : 0;
}

void PrinterPort::endJob() {
  if (capture_) return;
  try {
    if (isIpp()) {
      // Inside a run the job stays open, and the outermost endRun() comes back here with depth 0.
      if (runDepth_ > 0 || !jobOpen()) return;
      lastJobSummary_.clear();
      retry([&] { return noted(ipp_->finish(), ipp_->problem()); });
      lastJobSummary_ = ipp_->summary();
      return;
    }
    if (isPdf()) {
      if (runDepth_ > 0 || !jobOpen()) return;
      retry([&] { return completePdf(); });
      const int pages = pdf_->pages();
      lastJobSummary_ = std::to_string(pages) + (pages == 1 ? " page to " : " pages to ") +
                        destination_ + (kind_ == PrinterKind::PdfCommand
                                            ? " (it ended well)"
                                            : "");
      return;
    }
    if (isPipe()) {
      // Bytes can be waiting with no command started, so both are asked; jobOpen() looks only at a
      // started one.
      if (!pipe_ || (!pipe_->started() && !pipe_->hasJob())) return;
      retry([&] { return noted(pipe_->finish(), pipe_->problem()); });
      lastJobSummary_ = "to " + destination_ + " (it ended well)";
      return;
    }
    // As with a plain command, runDepth_ is not consulted: each endJob() within a run closes the
    // file, and the next write opens it again.
    if (fd_ >= 0) {
      ::close(fd_);
      lastJobSummary_ = "to " + filePath();
    }
    fd_ = -1;
  } catch (...) {
    closeQuietly();
    throw;
  }
}

void PrinterPort::endRun() {
  // The depth can already be 0 when closeQuietly() has reset it after an exception, and must not
  // go negative.
  if (runDepth_ == 0) return;
  if (--runDepth_ == 0) endJob();
}

std::uint8_t PrinterPort::status() {
  problem_.clear();
  if (isPipe()) return prnstat::kReady;
  if (isIpp()) {
    const IppCondition now = ipp().condition();
    problem_ = now.words;
    return now.status;
  }
  if (isPdf()) {
    // The libraries come first, then the fonts, then the path; the first obstacle is the one
    // reported.
    if (pcl::graphicsLibraries(problem_) == nullptr) return prnstat::kUnavailable;
    if (!pcl::findFontFiles()) {
      problem_ = pcl::kNoFontMessage;
      return prnstat::kUnavailable;
    }
    if (kind_ == PrinterKind::PdfFile) problem_ = fileProblem(destination_);
    return problem_.empty() ? prnstat::kReady : prnstat::kUnavailable;
  }
  if (fd_ >= 0) return isDevice_ ? deviceStatus(fd_, usbDevice_) : prnstat::kReady;
  const std::string path = filePath();
  bool usb = false;
  if (isCharacterDevice(path, &usb)) {
    // Opened only to ask for the status, without waiting for the printer, and closed again; fd_
    // stays -1, so no job begins.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
      problem_ = std::strerror(errno);
      return prnstat::kUnavailable;
    }
    const std::uint8_t s = deviceStatus(fd, usb);
    ::close(fd);
    return s;
  }
  problem_ = fileProblem(path);
  return problem_.empty() ? prnstat::kReady : prnstat::kUnavailable;
}

// Runs from the destructor as well as after an exception, possibly both, so each part must bear
// being ended twice. Nothing goes through the trap here, and open runs are forgotten.
void PrinterPort::closeQuietly() {
  if (pipe_) pipe_->abandon();
  if (pdf_) pdf_->discard();
  if (ipp_) ipp_->abandon();
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  runDepth_ = 0;
}

}  // namespace platform
