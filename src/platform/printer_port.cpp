// LPT1 on the host: a file, a character device or a shell command, one job per print run.
#include "platform/printer_port.h"

#include <fcntl.h>
#include <linux/lp.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "platform/error_trap.h"

namespace platform {

namespace {

constexpr unsigned kUsbDeviceMajor = 180;  // character devices of USB drivers (usblp)
constexpr int kShellCannotRun = 126;       // /bin/sh: found but not executable
constexpr int kShellNotFound = 127;        // /bin/sh: no such command

int openFailure(int err) {
  return (err == EMFILE || err == ENFILE) ? doserr::kTooManyFiles : doserr::kDeviceUnavailable;
}

void clearNonBlocking(int fd) { ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK); }

// A device without a status to read (a serial line, /dev/null) takes bytes: ready.
std::uint8_t deviceStatus(int fd, bool usb) {
  int raw = 0;
  if (::ioctl(fd, LPGETSTATUS, &raw) != 0) return prnstat::kReady;
  return biosStatusFromLp(raw, usb);
}

bool canWrite(const std::string& path) { return ::access(path.c_str(), W_OK) == 0; }

std::string parentOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

std::uint8_t biosStatusFromLp(int lpStatus, bool usbPrinter) {
  const bool paperOut = (lpStatus & LP_POUTPA) != 0;
  const bool selected = (lpStatus & LP_PSELECD) != 0;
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

PrinterPort::PrinterPort(std::string destination, TrapStack& traps)
    : destination_(std::move(destination)), traps_(traps) {}

PrinterPort::~PrinterPort() { closeQuietly(); }

int PrinterPort::openJob() {
  if (isPipe()) return openCommand();
  const std::string path = filePath();
  struct stat st {};
  isDevice_ = ::stat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode);
  usbDevice_ = isDevice_ && major(st.st_rdev) == kUsbDeviceMajor;
  // Opened without waiting (a device or pipe with nobody on the other side must not stop the
  // program here), then written to with waiting, as the printer takes the bytes.
  int flags = O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  if (!isDevice_) flags |= O_CREAT | O_APPEND;
  const int fd = ::open(path.c_str(), flags, 0666);
  if (fd < 0) return openFailure(errno);
  clearNonBlocking(fd);
  fd_ = fd;
  return 0;
}

int PrinterPort::openCommand() {
  const std::string command = destination_.substr(1);
  if (command.find_first_not_of(" \t") == std::string::npos) return doserr::kDeviceUnavailable;
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return openFailure(errno);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t sigs;
  sigemptyset(&sigs);
  sigaddset(&sigs, SIGPIPE);
  posix_spawnattr_setsigdefault(&attr, &sigs);  // the command dies of a broken pipe as usual
  sigemptyset(&sigs);
  posix_spawnattr_setsigmask(&attr, &sigs);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  std::string sh = "sh";
  std::string dashC = "-c";
  std::string text = command;
  char* argv[] = {sh.data(), dashC.data(), text.data(), nullptr};
  pid_t pid = -1;
  const int spawned = ::posix_spawn(&pid, "/bin/sh", &actions, &attr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  ::close(fds[0]);
  if (spawned != 0) {
    ::close(fds[1]);
    return openFailure(spawned);
  }
  fd_ = fds[1];
  childPid_ = pid;
  // A command started again gets the whole job from its first byte.
  std::size_t done = 0;
  if (const int err = send(jobBytes_.data(), jobBytes_.size(), done)) return failWrite(err);
  return 0;
}

// Writes from done on; returns 0 or the errno that stopped it. A broken pipe raises no
// SIGPIPE here (it is held back during the write and taken off again): it is an EPIPE.
int PrinterPort::send(const char* data, std::size_t size, std::size_t& done) {
  sigset_t pipeSignal;
  sigset_t before;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipeSignal, &before);
  int err = 0;
  while (done < size) {
    const ssize_t n = ::write(fd_, data + done, size - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      err = errno;
      break;
    }
    if (n == 0) {
      err = EIO;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  if (err == EPIPE) {
    const timespec noWait{};
    sigtimedwait(&pipeSignal, nullptr, &noWait);
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  return err;
}

int PrinterPort::failWrite(int err) {
  if (isPipe()) {
    const int exit = finishCommand();
    return exit != 0 ? exit : doserr::kDeviceFault;  // it ended without taking the job
  }
  int dos = doserr::kDeviceIO;
  switch (err) {
    case ENOSPC: dos = isDevice_ ? doserr::kOutOfPaper : doserr::kDeviceIO; break;
    case EAGAIN:
    case EBUSY:
    case ETIMEDOUT: dos = doserr::kDeviceTimeout; break;
    case ENODEV:
    case ENXIO: dos = doserr::kDeviceUnavailable; break;
    default: break;
  }
  ::close(fd_);  // "continue" opens it again: an unplugged device needs that
  fd_ = -1;
  return dos;
}

int PrinterPort::finishCommand() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (childPid_ < 0) return 0;
  int status = 0;
  pid_t got = -1;
  do {
    got = ::waitpid(childPid_, &status, 0);
  } while (got < 0 && errno == EINTR);
  childPid_ = -1;
  if (got < 0) return doserr::kDeviceFault;
  if (WIFEXITED(status)) {
    const int code = WEXITSTATUS(status);
    if (code == 0) return 0;
    if (code == kShellNotFound || code == kShellCannotRun) return doserr::kDeviceUnavailable;
  }
  return doserr::kDeviceFault;
}

void PrinterPort::write(std::string_view bytes) {
  if (bytes.empty()) return;
  std::size_t done = 0;
  try {
    traps_.retry([&] {
      if (fd_ < 0) {
        if (const int err = openJob()) return err;
      }
      const std::size_t before = done;
      const int err = send(bytes.data(), bytes.size(), done);
      if (isPipe()) jobBytes_.append(bytes.substr(before, done - before));
      return err == 0 ? 0 : failWrite(err);
    });
  } catch (...) {
    closeQuietly();  // a trap that ends the program ends the job too
    throw;
  }
}

void PrinterPort::endJob() {
  if (!isPipe()) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    return;
  }
  if (fd_ < 0 && childPid_ < 0) {
    jobBytes_.clear();
    return;
  }
  try {
    traps_.retry([&] {
      if (fd_ < 0) {
        if (const int err = openCommand()) return err;
      }
      return finishCommand();
    });
  } catch (...) {
    closeQuietly();
    throw;
  }
  jobBytes_.clear();
}

std::uint8_t PrinterPort::status() {
  if (isPipe()) return prnstat::kReady;
  if (fd_ >= 0) return isDevice_ ? deviceStatus(fd_, usbDevice_) : prnstat::kReady;
  const std::string path = filePath();
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    // Not there yet: ready when it can be created.
    const std::string dir = parentOf(path);
    struct stat ds {};
    const bool dirOk = ::stat(dir.c_str(), &ds) == 0 && S_ISDIR(ds.st_mode) &&
                       ::access(dir.c_str(), W_OK | X_OK) == 0;
    return dirOk ? prnstat::kReady : prnstat::kUnavailable;
  }
  if (S_ISCHR(st.st_mode)) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return prnstat::kUnavailable;
    const std::uint8_t s = deviceStatus(fd, major(st.st_rdev) == kUsbDeviceMajor);
    ::close(fd);
    return s;
  }
  if (S_ISDIR(st.st_mode)) return prnstat::kUnavailable;
  return canWrite(path) ? prnstat::kReady : prnstat::kUnavailable;
}

void PrinterPort::closeQuietly() {
  if (isPipe()) {
    finishCommand();
  } else if (fd_ >= 0) {
    ::close(fd_);
  }
  fd_ = -1;
  jobBytes_.clear();
}

}  // namespace platform
