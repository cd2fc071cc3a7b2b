// LPT1 (first cut: the default file only).
#include "platform/printer_port.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/error_trap.h"

namespace platform {

PrinterPort::PrinterPort(std::string destination, TrapStack& traps)
    : destination_(std::move(destination)), traps_(traps) {}

PrinterPort::~PrinterPort() { endJob(); }

int PrinterPort::openJob() {
  const std::string path = destination_.empty() ? "LPT1.PRN" : destination_;
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  return fd_ < 0 ? dosErrorFromErrno(errno, doserr::kDeviceIO) : 0;
}

void PrinterPort::write(std::string_view bytes) {
  if (fd_ < 0) traps_.retry([&] { return openJob(); });
  std::size_t done = 0;
  traps_.retry([&] {
    while (done < bytes.size()) {
      const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
      if (n < 0) return errno == EINTR ? 0 : dosErrorFromErrno(errno, doserr::kDeviceIO);
      done += static_cast<std::size_t>(n);
    }
    return 0;
  });
}

void PrinterPort::endJob() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

std::uint8_t PrinterPort::status() { return prnstat::kNotBusy | prnstat::kSelected; }

}  // namespace platform
