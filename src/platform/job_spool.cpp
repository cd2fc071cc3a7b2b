/*
 * Keeps a job's bytes in a nameless file that the first non-empty append creates. Appending writes
 * at size_ and advances it only once all the bytes are in, so reading back, bounded by size_,
 * never meets a partial append. Clearing closes the descriptor, which frees the file, and a later
 * append starts a new one.
 */
#include "platform/job_spool.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace platform {

JobSpool::~JobSpool() { clear(); }

int JobSpool::append(std::string_view bytes) {
  if (bytes.empty()) return 0;
  if (fd_ < 0) {
    const char* dir = std::getenv("TMPDIR");
    std::string name =
        std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") + "/zor-job-XXXXXX";
    // mkostemp fills in the X's within name itself, so the unlink below gets the real path.
    fd_ = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd_ < 0) return errno;
    ::unlink(name.c_str());  // nobody else needs its name; nothing is left behind
  }
  std::uint64_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::pwrite(fd_, bytes.data() + done, bytes.size() - done,
                               static_cast<off_t>(size_ + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int err = n < 0 ? errno : ENOSPC;
      if (::ftruncate(fd_, static_cast<off_t>(size_)) != 0) {
        // The bytes past size_ are never read: size_ bounds every read.
      }
      return err;
    }
    done += static_cast<std::uint64_t>(n);
  }
  // With 100 bytes kept, a 50-byte append that fails after 30 leaves size_ at 100, and the next
  // append writes from there again.
  size_ += done;
  return 0;
}

int JobSpool::forEachChunk(const std::function<bool(std::string_view)>& each) const {
  char chunk[1 << 16];
  std::uint64_t at = 0;
  while (at < size_) {
    const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(sizeof chunk, size_ - at));
    const ssize_t n = ::pread(fd_, chunk, want, static_cast<off_t>(at));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? errno : EIO;  // shorter than what was written: not ours to trust
    at += static_cast<std::uint64_t>(n);
    // The view points into chunk and holds only during the call. Stopping early also returns 0.
    if (!each(std::string_view(chunk, static_cast<std::size_t>(n)))) return 0;
  }
  return 0;
}

void JobSpool::clear() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  size_ = 0;
}

}  // namespace platform
