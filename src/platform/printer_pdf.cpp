// The PDF document of a print job, printed as it comes into a temporary file and completed at
// the job's end.
#include "platform/printer_pdf.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/beside_temporaries.h"
#include "platform/error_trap.h"
#include "platform/held_temporaries.h"
#include "platform/host_files.h"

namespace platform {

int PdfDestination::openDocument() {
  int fd = -1;
  if (finalPath_.empty()) {
    const char* dir = std::getenv("TMPDIR");
    std::string temp = std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") + "/zor-print-XXXXXX";
    fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return openFailed(errno);
    ::unlink(temp.c_str());  // nobody else needs its name; nothing is left behind
  } else {
    // Named as the form save names its temporaries, so that the next print or save in the
    // folder removes what a killed run left, and held for an end signal to remove.
    const std::string dir = hostDirectoryOf(finalPath_);
    removeStaleTemporaries(dir);
    int sysErr = 0;
    if (createTemporary(dir, hostNameOf(finalPath_), tempPath_, fd, sysErr) != 0) {
      tempPath_.clear();
      return openFailed(sysErr);
    }
    held_ = holdTemporary(tempPath_);
  }
  std::string why;
  pdf_ = pcl::PdfJob::start(fd, pcl::systemPaper(), why);
  fd_ = fd;
  synced_ = false;
  if (!pdf_) {
    problem_ = why;
    closeDocument();
    return doserr::kDeviceUnavailable;
  }
  return 0;
}

int PdfDestination::openFailed(int err) {
  problem_ = std::strerror(err);
  return deviceOpenError(err);
}

int PdfDestination::failed(int err) {
  problem_ = std::strerror(err);
  return doserr::kDeviceIO;
}

int PdfDestination::print() {
  if (fd_ < 0) {
    if (const int e = openDocument()) return e;
  }
  if (!unprinted_.empty()) {
    pdf_->feed(unprinted_);
    unprinted_.clear();
  }
  return pdf_->flush() ? 0 : failed(pdf_->writeError());
}

int PdfDestination::complete(std::string* pdf) {
  if (const int e = print()) return e;
  if (!pdf_->finish()) return failed(pdf_->writeError());
  if (!synced_) {
    if (const int err = syncHostFd(fd_)) return failed(err);
    synced_ = true;
  }
  if (pdf != nullptr) {
    pdf->clear();
    char buffer[1 << 16];
    off_t at = 0;
    for (;;) {
      const ssize_t n = ::pread(fd_, buffer, sizeof buffer, at);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return failed(errno);
      if (n == 0) break;
      pdf->append(buffer, static_cast<std::size_t>(n));
      at += n;
    }
  }
  if (!finalPath_.empty() && ::rename(tempPath_.c_str(), finalPath_.c_str()) != 0) {
    problem_ = std::strerror(errno);
    return doserr::kDeviceUnavailable;
  }
  if (!finalPath_.empty()) syncDirectoryOf(finalPath_);
  releaseTemporary(held_);
  held_ = -1;
  tempPath_.clear();
  pages_ = pdf_->pages();
  pdf_.reset();
  ::close(fd_);
  fd_ = -1;
  problem_.clear();
  return 0;
}

int PdfDestination::handOver(int& fd, std::uint64_t& length) {
  if (const int e = print()) return e;
  if (!pdf_->finish()) return failed(pdf_->writeError());
  // No sync: the file has no name and is read by the command at once.
  struct stat st {};
  if (::fstat(fd_, &st) != 0) return failed(errno);
  length = static_cast<std::uint64_t>(st.st_size);
  pages_ = pdf_->pages();
  pdf_.reset();
  fd = fd_;
  fd_ = -1;
  problem_.clear();
  return 0;
}

void PdfDestination::closeDocument() {
  pdf_.reset();
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!tempPath_.empty()) ::unlink(tempPath_.c_str());
  releaseTemporary(held_);
  held_ = -1;
  tempPath_.clear();
}

void PdfDestination::discard() {
  closeDocument();
  unprinted_.clear();
}

}  // namespace platform
