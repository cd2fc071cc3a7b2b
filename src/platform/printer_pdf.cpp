// The PDF document of a print job, written to a temporary file and completed at the job's end.
#include "platform/printer_pdf.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/error_trap.h"
#include "platform/host_files.h"

namespace platform {

namespace {

// New files get the mode the process would give them (mkostemp makes them private).
mode_t creationMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

int PdfDestination::openDocument() {
  std::string temp;
  if (finalPath_.empty()) {
    const char* dir = std::getenv("TMPDIR");
    temp = std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") + "/zor-print-XXXXXX";
  } else {
    temp = hostDirectoryOf(finalPath_) + "/." + hostNameOf(finalPath_) + ".XXXXXX";
  }
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) {
    const int err = errno;
    problem_ = std::strerror(err);
    return deviceOpenError(err);
  }
  if (finalPath_.empty()) {
    ::unlink(temp.c_str());  // nobody else needs its name; nothing is left behind
  } else {
    ::fchmod(fd, creationMode());
    tempPath_ = temp;
  }
  std::string why;
  pdf_ = pcl::PdfJob::start(fd, pcl::systemPaper(), why);
  fd_ = fd;
  if (!pdf_) {
    problem_ = why;
    closeDocument();
    return doserr::kDeviceUnavailable;
  }
  printed_ = 0;
  return 0;
}

int PdfDestination::print() {
  if (fd_ < 0) {
    if (const int e = openDocument()) return e;
  }
  if (printed_ < job_.size()) {
    pdf_->feed(std::string_view(job_).substr(printed_));
    printed_ = job_.size();
  }
  return pdf_->writeError() != 0 ? fail(pdf_->writeError()) : 0;
}

int PdfDestination::complete(std::string* pdf) {
  if (const int e = print()) return e;
  if (!pdf_->finish()) return fail(pdf_->writeError());
  if (const int err = syncHostFd(fd_)) return fail(err);
  if (pdf != nullptr) {
    pdf->clear();
    char buffer[1 << 16];
    off_t at = 0;
    for (;;) {
      const ssize_t n = ::pread(fd_, buffer, sizeof buffer, at);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return fail(errno);
      if (n == 0) break;
      pdf->append(buffer, static_cast<std::size_t>(n));
      at += n;
    }
  }
  if (!finalPath_.empty() && ::rename(tempPath_.c_str(), finalPath_.c_str()) != 0) {
    const int err = errno;
    closeDocument();
    problem_ = std::strerror(err);
    return doserr::kDeviceUnavailable;
  }
  if (!finalPath_.empty()) syncDirectoryOf(finalPath_);
  tempPath_.clear();
  pdf_.reset();
  ::close(fd_);
  fd_ = -1;
  job_.clear();
  printed_ = 0;
  problem_.clear();
  return 0;
}

int PdfDestination::fail(int err) {
  closeDocument();
  problem_ = std::strerror(err);
  return doserr::kDeviceIO;
}

void PdfDestination::closeDocument() {
  pdf_.reset();
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!tempPath_.empty()) ::unlink(tempPath_.c_str());
  tempPath_.clear();
  printed_ = 0;
}

void PdfDestination::discard() {
  closeDocument();
  job_.clear();
}

}  // namespace platform
