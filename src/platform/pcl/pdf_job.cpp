// A PDF job on a file descriptor, with the hold for what a full disk refuses.
#include "platform/pcl/pdf_job.h"

#include <unistd.h>

#include <cerrno>

#include "platform/pcl/graphics_libraries.h"

namespace pcl {

std::unique_ptr<PdfJob> PdfJob::start(int fd, const Paper& paper, std::string& why) {
  if (graphicsLibraries(why) == nullptr) return nullptr;
  const std::optional<FontFiles> fonts = findFontFiles();
  if (!fonts) {
    why = kNoFontMessage;
    return nullptr;
  }
  return std::make_unique<PdfJob>(*fonts, fd, paper);
}

PdfJob::PdfJob(const FontFiles& fonts, int fd, const Paper& paper)
    : fd_(fd),
      renderer_(fonts, [this](const unsigned char* d, std::size_t n) { return take(d, n); }),
      interpreter_(paper, renderer_) {}

std::size_t PdfJob::writeSome(const char* data, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(fd_, data + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      writeErrno_ = n < 0 ? errno : EIO;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  return done;
}

bool PdfJob::take(const unsigned char* data, std::size_t size) {
  const char* bytes = reinterpret_cast<const char*>(data);
  // Behind bytes already held, in order: the disk is tried again at flush().
  const std::size_t done = held_.empty() ? writeSome(bytes, size) : 0;
  held_.append(bytes + done, size - done);
  return true;
}

bool PdfJob::flush() {
  if (held_.empty()) return true;
  const std::size_t done = writeSome(held_.data(), held_.size());
  held_.erase(0, done);
  if (!held_.empty()) return false;
  writeErrno_ = 0;
  held_.shrink_to_fit();  // the hold of a full disk is given back once written
  return true;
}

bool PdfJob::finish() {
  if (!finished_) {
    finished_ = true;
    interpreter_.finish();
    broken_ = !renderer_.finish();
  }
  return flush() && !broken_;
}

}  // namespace pcl
