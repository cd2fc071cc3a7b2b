// Open DOS files over POSIX descriptors. Every failure goes through the machine's trap.
#include "platform/dos_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/machine.h"

namespace platform {

namespace {

TrapStack& traps() { return machine().traps(); }

// Writes all bytes at an offset (or at the end of the descriptor's position when offset < 0).
int writeAll(int fd, const std::uint8_t* data, std::size_t size, std::int64_t offset) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = offset < 0 ? ::write(fd, data + done, size - done)
                                 : ::pwrite(fd, data + done, size - done,
                                            static_cast<off_t>(offset + static_cast<std::int64_t>(done)));
    if (n < 0) {
      if (errno == EINTR) continue;
      return dosErrorFromErrno(errno, doserr::kDeviceIO);
    }
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

}  // namespace

int DosFile::openHost(const std::string& hostPath, Mode mode, std::unique_ptr<DosFile>& file) {
  int flags = O_CLOEXEC;
  switch (mode) {
    case Mode::Input: flags |= O_RDONLY; break;
    case Mode::Output: flags |= O_WRONLY | O_CREAT | O_TRUNC; break;
    case Mode::Append: flags |= O_WRONLY | O_CREAT | O_APPEND; break;
    case Mode::Random: flags |= O_RDWR | O_CREAT; break;
  }
  const int fd = ::open(hostPath.c_str(), flags, 0644);
  if (fd < 0) return dosErrorFromErrno(errno, doserr::kPathFileAccess);
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    return doserr::kPathFileAccess;
  }
  file.reset(new DosFile(fd, mode));
  return 0;
}

std::unique_ptr<DosFile> DosFile::open(const std::string& dosName, Mode mode) {
  std::unique_ptr<DosFile> file;
  traps().retry([&] {
    std::string host;
    if (const int err = machine().files().resolve(dosName, host)) return err;
    return openHost(host, mode, file);
  });
  return file;
}

DosFile::~DosFile() {
  if (fd_ >= 0) {
    if (!outBuf_.empty()) writeAll(fd_, reinterpret_cast<const std::uint8_t*>(outBuf_.data()),
                                   outBuf_.size(), -1);
    ::close(fd_);
  }
}

std::uint64_t DosFile::length() const {
  struct stat st {};
  if (::fstat(fd_, &st) != 0) return 0;
  return static_cast<std::uint64_t>(st.st_size) + outBuf_.size();
}

void DosFile::readAt(std::uint64_t offset, std::span<std::uint8_t> bytes) {
  std::fill(bytes.begin(), bytes.end(), std::uint8_t{0});
  std::size_t done = 0;
  traps().retry([&] {
    while (done < bytes.size()) {
      const ssize_t n = ::pread(fd_, bytes.data() + done, bytes.size() - done,
                                static_cast<off_t>(offset + done));
      if (n < 0) {
        if (errno == EINTR) continue;
        return dosErrorFromErrno(errno, doserr::kDeviceIO);
      }
      if (n == 0) break;  // beyond the end: zeros
      done += static_cast<std::size_t>(n);
    }
    return 0;
  });
}

void DosFile::writeAt(std::uint64_t offset, std::span<const std::uint8_t> bytes) {
  traps().retry([&] {
    return writeAll(fd_, bytes.data(), bytes.size(), static_cast<std::int64_t>(offset));
  });
}

bool DosFile::readLine(std::string& line) {
  line.clear();
  for (;;) {
    if (inPos_ >= inBuf_.size()) {
      if (inEof_) return !line.empty();
      char buf[4096];
      ssize_t n = -1;
      traps().retry([&] {
        n = ::read(fd_, buf, sizeof buf);
        if (n < 0 && errno != EINTR) return dosErrorFromErrno(errno, doserr::kDeviceIO);
        if (n < 0) n = 0;
        return 0;
      });
      inBuf_.assign(buf, static_cast<std::size_t>(n));
      inPos_ = 0;
      if (n == 0) {
        inEof_ = true;
        return !line.empty();
      }
    }
    const char c = inBuf_[inPos_++];
    if (c == '\x1a') {
      inEof_ = true;
      inBuf_.clear();
      inPos_ = 0;
      return !line.empty();
    }
    if (c == '\n') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      return true;
    }
    line += c;
  }
}

void DosFile::write(const std::string& bytes) {
  outBuf_ += bytes;
  if (outBuf_.size() >= 65536) flushOut();
}

void DosFile::flushOut() {
  if (outBuf_.empty()) return;
  traps().retry([&] {
    return writeAll(fd_, reinterpret_cast<const std::uint8_t*>(outBuf_.data()), outBuf_.size(), -1);
  });
  outBuf_.clear();
}

void DosFile::sync() {
  flushOut();
  traps().retry([&] {
    if (::fsync(fd_) != 0 && errno != EINVAL && errno != EROFS) {
      return dosErrorFromErrno(errno, doserr::kDeviceIO);
    }
    return 0;
  });
}

void DosFile::close() {
  if (fd_ < 0) return;
  if (mode_ != Mode::Input) sync();
  ::close(fd_);
  fd_ = -1;
}

}  // namespace platform
