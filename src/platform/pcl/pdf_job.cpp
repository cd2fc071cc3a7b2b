// A PDF job on a file descriptor.
#include "platform/pcl/pdf_job.h"

#include <unistd.h>

#include <cerrno>

namespace pcl {

// Joins the interpreter to the renderer and the renderer to a descriptor, so job bytes fed in
// leave as PDF bytes through writeAll(). The interpreter has to finish first, because it may still
// eject a page into the renderer.
std::unique_ptr<PdfJob> PdfJob::start(int fd, const Paper& paper, std::string& why) {
  const std::optional<FontFiles> fonts = findFontFiles();
  if (!fonts) {
    why = kNoFontMessage;
    return nullptr;
  }
  return std::make_unique<PdfJob>(*fonts, fd, paper);
}

PdfJob::PdfJob(const FontFiles& fonts, int fd, const Paper& paper)
    : fd_(fd),
      renderer_(fonts, [this](const unsigned char* d, std::size_t n) { return writeAll(d, n); }),
      interpreter_(paper, renderer_) {}

bool PdfJob::writeAll(const unsigned char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd_, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write of 0 bytes sets no errno, so EIO keeps writeError() from reporting success.
      writeErrno_ = n < 0 ? errno : EIO;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool PdfJob::finish() {
  interpreter_.finish();
  const bool ok = renderer_.finish();
  if (!ok && writeErrno_ == 0) writeErrno_ = EIO;
  return ok;
}

}  // namespace pcl
