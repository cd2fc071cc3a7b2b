// Open DOS files over POSIX descriptors. Every failure goes through the machine's trap, and
// every retried operation goes on from the byte where it failed, so a "continue" after a
// partial write adds no byte twice.
#include "platform/dos_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/host_files.h"
#include "platform/machine.h"
#include "platform/write_faults.h"

namespace platform {

namespace {

TrapStack& traps() { return machine().traps(); }

constexpr std::size_t kOutBufferLimit = 65536;
constexpr char kDosEndOfFile = '\x1a';

// Writes bytes from done on, at offset + done (or at the descriptor's position when offset
// < 0). done counts what is written, also when an error stops the loop.
int writeFrom(int fd, const std::uint8_t* data, std::size_t size, std::int64_t offset,
              std::size_t& done) {
  if (const int fault = done < size ? writeFault() : 0) return fault;
  if (done < size) noteDiskStep(DiskStep::Write, fd);
  while (done < size) {
    const ssize_t n =
        offset < 0 ? ::write(fd, data + done, size - done)
                   : ::pwrite(fd, data + done, size - done,
                              static_cast<off_t>(offset + static_cast<std::int64_t>(done)));
    if (n < 0) {
      if (errno == EINTR) continue;
      return dosErrorFromErrno(errno, doserr::kDeviceIO);
    }
    if (n == 0) return doserr::kDiskFull;  // a write that takes nothing: no room
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

// Reads bytes from done on, at offset + done, until they are all in or the file ends (what
// lies beyond the end is the caller's to fill).
int readFrom(int fd, std::span<std::uint8_t> bytes, std::uint64_t offset, std::size_t& done) {
  while (done < bytes.size()) {
    const ssize_t n = ::pread(fd, bytes.data() + done, bytes.size() - done,
                              static_cast<off_t>(offset + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return dosErrorFromErrno(errno, doserr::kDeviceIO);
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

}  // namespace

int DosFile::openHost(const std::string& hostPath, Mode mode, std::unique_ptr<DosFile>& file) {
  // Only ordinary files: a directory is a path/file access error, and a pipe or device could
  // block the program for good.
  struct stat st {};
  const bool existed = ::stat(hostPath.c_str(), &st) == 0;
  if (existed && !S_ISREG(st.st_mode)) return doserr::kPathFileAccess;

  int flags = O_CLOEXEC | O_NONBLOCK;
  switch (mode) {
    case Mode::Input: flags |= O_RDONLY; break;
    case Mode::Output: flags |= O_WRONLY | O_CREAT | O_TRUNC; break;
    case Mode::Append: flags |= O_WRONLY | O_CREAT | O_APPEND; break;
    case Mode::Random: flags |= O_RDWR | O_CREAT; break;
  }
  const int fd = ::open(hostPath.c_str(), flags, 0666);
  if (fd < 0) {
    return errno == EISDIR ? doserr::kPathFileAccess
                           : dosErrorFromErrno(errno, doserr::kPathFileAccess);
  }
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {  // replaced between the two looks
    ::close(fd);
    return doserr::kPathFileAccess;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  if (!existed && mode != Mode::Input) noteDiskStep(DiskStep::Create, fd, hostPath.c_str());
  if (existed && mode == Mode::Output) noteDiskStep(DiskStep::Truncate, fd, hostPath.c_str());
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
  unmap();
  if (fd_ < 0) return;
  std::size_t done = 0;
  writeFrom(fd_, reinterpret_cast<const std::uint8_t*>(outBuf_.data()), outBuf_.size(), -1, done);
  ::close(fd_);
}

std::uint64_t DosFile::length() const {
  struct stat st {};
  traps().retry([&] {
    return ::fstat(fd_, &st) == 0 ? 0 : dosErrorFromErrno(errno, doserr::kDeviceIO);
  });
  const auto size = static_cast<std::uint64_t>(st.st_size);
  if (outBuf_.empty()) return size;
  if (mode_ == Mode::Append) return size + outBuf_.size();
  const off_t pos = ::lseek(fd_, 0, SEEK_CUR);
  return std::max(size, static_cast<std::uint64_t>(pos < 0 ? 0 : pos) + outBuf_.size());
}

void DosFile::readAt(std::uint64_t offset, std::span<std::uint8_t> bytes) {
  if (!outBuf_.empty()) flushOut();
  std::size_t done = 0;
  traps().retry([&] { return readFrom(fd_, bytes, offset, done); });
  std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(done), bytes.end(), std::uint8_t{0});
}

void DosFile::writeAt(std::uint64_t offset, std::span<const std::uint8_t> bytes) {
  if (!outBuf_.empty()) flushOut();
  if (map_ != nullptr && offset + bytes.size() <= mappedFileSize_) {
    // The mapped copy is a write as any other: the fault seam sees it too (a trap's
    // "continue" then makes it as the retried write).
    if (const int fault = bytes.empty() ? 0 : writeFault()) traps().fail(fault);
    if (!bytes.empty()) noteDiskStep(DiskStep::Write, fd_);
    std::memcpy(map_ + offset, bytes.data(), bytes.size());
    return;
  }
  std::size_t done = 0;
  const auto at = static_cast<std::int64_t>(offset);
  traps().retry([&] { return writeFrom(fd_, bytes.data(), bytes.size(), at, done); });
  if (map_ != nullptr) {
    mappedFileSize_ = std::min(mapLimit_, std::max(mappedFileSize_, offset + bytes.size()));
  }
}

void DosFile::mapForWriting(std::uint64_t limit) {
  if (map_ != nullptr || fd_ < 0 || mode_ != Mode::Random || limit == 0) return;
  struct stat st {};
  if (::fstat(fd_, &st) != 0) return;
  const auto size = static_cast<std::uint64_t>(st.st_size);
  if (static_cast<std::uint64_t>(st.st_blocks) * 512 < size) return;  // holes
  void* p = ::mmap(nullptr, static_cast<std::size_t>(limit), PROT_READ | PROT_WRITE, MAP_SHARED,
                   fd_, 0);
  if (p == MAP_FAILED) return;
  map_ = static_cast<std::uint8_t*>(p);
  mapLimit_ = limit;
  mappedFileSize_ = std::min(size, limit);
}

void DosFile::unmap() {
  if (map_ == nullptr) return;
  ::munmap(map_, static_cast<std::size_t>(mapLimit_));
  map_ = nullptr;
  mapLimit_ = 0;
  mappedFileSize_ = 0;
}

bool DosFile::readLine(std::string& line) {
  line.clear();
  bool any = false;  // a line was started (an empty line before the end is still a line)
  const auto endOfFile = [&] {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return any;
  };
  for (;;) {
    if (inPos_ >= inBuf_.size()) {
      if (inEof_) return endOfFile();
      char buf[4096];
      ssize_t n = 0;
      traps().retry([&] {
        do {
          n = ::read(fd_, buf, sizeof buf);
        } while (n < 0 && errno == EINTR);
        return n < 0 ? dosErrorFromErrno(errno, doserr::kDeviceIO) : 0;
      });
      inBuf_.assign(buf, static_cast<std::size_t>(n));
      inPos_ = 0;
      if (n == 0) {
        inEof_ = true;
        return endOfFile();
      }
    }
    const char c = inBuf_[inPos_++];
    if (c == kDosEndOfFile) {
      inEof_ = true;
      inBuf_.clear();
      inPos_ = 0;
      return endOfFile();
    }
    any = true;
    if (c == '\n') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      return true;
    }
    line += c;
  }
}

void DosFile::write(const std::string& bytes) {
  outBuf_ += bytes;
  if (outBuf_.size() >= kOutBufferLimit) flushOut();
}

void DosFile::flushOut() {
  if (outBuf_.empty()) return;
  traps().retry([&] {
    std::size_t done = 0;
    const int err = writeFrom(fd_, reinterpret_cast<const std::uint8_t*>(outBuf_.data()),
                              outBuf_.size(), -1, done);
    // What is on the file leaves the buffer now: a retry, or the destructor after a trap
    // that ends the program, sends only the rest.
    outBuf_.erase(0, done);
    return err;
  });
}

void DosFile::sync() {
  flushOut();
  traps().retry([&] {
    if (map_ != nullptr && mappedFileSize_ > 0 &&
        ::msync(map_, static_cast<std::size_t>(mappedFileSize_), MS_SYNC) != 0) {
      return dosErrorFromErrno(errno, doserr::kDeviceIO);
    }
    const int err = syncHostFd(fd_);
    return err == 0 ? 0 : dosErrorFromErrno(err, doserr::kDeviceIO);
  });
}

void DosFile::close() {
  if (fd_ < 0) return;
  if (mode_ != Mode::Input) sync();
  unmap();
  ::close(fd_);
  fd_ = -1;
}

}  // namespace platform
