// Opening the import's file without waiting, and reading and decoding it a chunk at a time.
#include "tav/commands/import_input.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace tav {

namespace {

constexpr std::size_t kChunk = 64 * 1024;

class Descriptor {
 public:
  explicit Descriptor(int fd, bool owned) : fd_(fd), owned_(owned) {}
  ~Descriptor() {
    if (owned_ && fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
  bool owned_;
};

// One read; >0 bytes, 0 at the end, -1 with errno (EAGAIN: nothing there now).
ssize_t readSome(int fd, char* buf, std::size_t size) {
  for (;;) {
    const ssize_t n = ::read(fd, buf, size);
    if (n >= 0 || errno != EINTR) return n;
  }
}

// Waits for a pipe with a writer to have bytes (or its end). false with errno on failure.
bool waitReadable(int fd) {
  pollfd p{fd, POLLIN, 0};
  for (;;) {
    const int r = ::poll(&p, 1, -1);
    if (r > 0) return true;
    if (r < 0 && errno != EINTR) return false;
  }
}

}  // namespace

ImportText readImportStream(const std::string& file, const TakeText& take) {
  ImportText out;
  const bool standardInput = file == "-";
  const int fd = standardInput ? STDIN_FILENO : ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    out.unreadable = std::strerror(errno);
    return out;
  }
  const Descriptor d(fd, !standardInput);
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    out.unreadable = std::strerror(errno);
    return out;
  }
  if (S_ISDIR(st.st_mode)) {
    out.unreadable = "is a directory";
    return out;
  }
  const bool pipe = S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode);
  std::array<char, kChunk> buf{};
  interchange::TextDecoder decoder;
  std::string text;  // one read's text, given to take and cleared
  bool stopped = false;
  bool first = true;
  for (;;) {
    ssize_t n = readSome(fd, buf.data(), buf.size());
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (!pipe && !standardInput) {
        out.unreadable = "a device with nothing to read: give a file or a pipe";
        return out;
      }
      // A pipe with a writer: its bytes are worth the wait.
      if (!waitReadable(fd)) {
        out.unreadable = std::strerror(errno);
        return out;
      }
      continue;
    }
    if (n < 0) {
      out.unreadable = std::strerror(errno);
      return out;
    }
    if (n == 0 && first && pipe && !standardInput) {
      out.unreadable = "a FIFO with no program writing to it";
      return out;
    }
    first = false;
    if (n == 0) break;
    out.bytesRead += static_cast<std::uint64_t>(n);
    const bool decoded = decoder.feed(std::string_view(buf.data(), static_cast<std::size_t>(n)), text);
    if (!decoded) break;
    const bool more = text.empty() || take(text);
    text.clear();
    if (!more) {
      stopped = true;
      break;
    }
  }
  if (decoder.fatal().text.empty() && !stopped && decoder.finish(text) && !text.empty()) take(text);
  out.encoding = decoder.encoding();
  out.problems = decoder.problems();
  out.fatal = decoder.fatal();
  return out;
}

ImportText readImportText(const std::string& file) {
  std::string text;
  bool tooMuch = false;
  ImportText out = readImportStream(file, [&](std::string_view piece) {
    text.append(piece);
    tooMuch = text.size() > kMaxImportText;
    return !tooMuch;
  });
  if (tooMuch) {
    out.fatal = {0, "more than " + std::to_string(kMaxImportText >> 20) +
                        " MiB of text: more than a list can take"};
  }
  if (out.fatal.text.empty()) out.text = std::move(text);
  return out;
}

}  // namespace tav
