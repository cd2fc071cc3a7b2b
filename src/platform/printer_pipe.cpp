// The command of a "|command" destination: started, fed without blocking, waited for with a
// bound.
#include "platform/printer_pipe.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <sstream>

#include "platform/error_trap.h"

namespace platform {

namespace {

constexpr int kShellCannotRun = 126;  // /bin/sh: found but not executable
constexpr int kShellNotFound = 127;   // /bin/sh: no such command

using Clock = std::chrono::steady_clock;

std::string seconds(std::chrono::milliseconds ms) {
  const auto s = std::chrono::duration_cast<std::chrono::seconds>(ms).count();
  return s >= 1 ? std::to_string(s) + " s" : std::to_string(ms.count()) + " ms";
}

int pollMs(const PortTimeouts& t) { return static_cast<int>(std::max<long long>(1, t.poll.count())); }

// The words a shell runs itself, found without a search of PATH: the keywords, the special
// built-ins and the common regular ones of a POSIX shell.
bool isShellWord(const std::string& word) {
  static const char* const kWords[] = {
      "!",      "{",       "}",     "case",   "do",       "done",    "elif",   "else",
      "esac",   "fi",      "for",   "if",     "in",       "then",    "until",  "while",
      ":",      ".",       "break", "continue", "eval",   "exec",    "exit",   "export",
      "readonly", "return", "set",  "shift",  "times",    "trap",    "unset",  "alias",
      "bg",     "cd",      "command", "false", "fg",      "getopts", "hash",   "jobs",
      "kill",   "pwd",     "read",  "true",   "type",     "ulimit",  "umask",  "unalias",
      "wait",   "echo",    "printf", "test",  "[",        "local"};
  for (const char* w : kWords) {
    if (word == w) return true;
  }
  return false;
}

std::string notFound(const std::string& program) {
  const std::size_t slash = program.rfind('/');
  const char* package =
      packageProviding(slash == std::string::npos ? program : program.substr(slash + 1));
  std::string why = program + ": command not found";
  if (package != nullptr) why += std::string(" (it comes with the package ") + package + ")";
  return why;
}

}  // namespace

const char* packageProviding(std::string_view program) {
  // Debian's packages of the programs a print destination commonly names.
  static constexpr std::pair<std::string_view, const char*> kPackages[] = {
      {"lp", "cups-client"},      {"lpstat", "cups-client"},   {"lpoptions", "cups-client"},
      {"cancel", "cups-client"},  {"lpr", "cups-bsd"},         {"lpq", "cups-bsd"},
      {"lprm", "cups-bsd"},       {"ipptool", "cups-ipp-utils"}, {"gs", "ghostscript"},
      {"ps2pdf", "ghostscript"},  {"enscript", "enscript"},    {"a2ps", "a2ps"},
  };
  for (const auto& [name, package] : kPackages) {
    if (name == program) return package;
  }
  return nullptr;
}

std::string commandNotFound(const std::string& command) {
  std::istringstream words(command);
  std::string first;
  words >> first;
  if (first.empty()) return "no command given";
  // An assignment, a redirection, a subshell, quoting or an expansion first: leave the
  // judgement to the shell.
  if (first.find_first_of("=$`\\\"'*?;&|()<>") != std::string::npos || isShellWord(first)) {
    return "";
  }
  if (first.find('/') != std::string::npos) {
    return ::access(first.c_str(), X_OK) == 0 ? "" : notFound(first);
  }
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path != nullptr ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    const std::string candidate = (dir.empty() ? "." : dir) + "/" + first;
    if (::access(candidate.c_str(), X_OK) == 0) return "";
  }
  return notFound(first);
}

void CommandPipe::checkEnd() const {
  if (!endCheck_) return;
  if (const int sig = endCheck_()) throw ProgramEnd{128 + sig};
}

int CommandPipe::spawn() {
  // Commands left running earlier that have ended since are collected now.
  std::erase_if(leftRunning_, [](int pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
  // Looked for first, as the shell would: a program that is not there is reported as such,
  // not as a job the shell took and lost.
  if (std::string missing = commandNotFound(command_); !missing.empty()) {
    problem_ = std::move(missing);
    return doserr::kDeviceUnavailable;
  }
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) {
    problem_ = std::strerror(errno);
    return deviceOpenError(errno);
  }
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
  // A group of its own: the terminal's signals (Ctrl-C, a closed window) are the program's,
  // not its print command's, and a command left running can be ended as a whole.
  posix_spawnattr_setpgroup(&attr, 0);
  posix_spawnattr_setflags(&attr,
                           POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);
  std::string sh = "sh";
  std::string dashC = "-c";
  std::string text = command_;
  char* argv[] = {sh.data(), dashC.data(), text.data(), nullptr};
  pid_t pid = -1;
  const int spawned = ::posix_spawn(&pid, "/bin/sh", &actions, &attr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  ::close(fds[0]);
  if (spawned != 0) {
    ::close(fds[1]);
    problem_ = std::strerror(spawned);
    return deviceOpenError(spawned);
  }
  ::fcntl(fds[1], F_SETFL, ::fcntl(fds[1], F_GETFL) | O_NONBLOCK);
  fd_ = fds[1];
  pid_ = pid;
  sent_ = 0;
  waitTimedOut_ = false;
  return 0;
}

// A broken pipe raises no SIGPIPE here (it is held back during the write and taken off
// again): it is an EPIPE, and the command's exit says why.
int CommandPipe::send() {
  const int err = sendHoldingPipeSignal();
  if (err == 0) return 0;
  if (err == ETIMEDOUT) {
    problem_ = "the command took nothing for " + seconds(timeouts_.command);
    return doserr::kDeviceTimeout;
  }
  // The command is gone or going: its exit says why.
  ::close(fd_);
  fd_ = -1;
  const int exit = wait();
  if (exit != 0) return exit;
  problem_ = "the command ended before it took the whole job";
  return doserr::kDeviceFault;
}

namespace {

// SIGPIPE held back for a scope, and the signal mask as it was again at its end.
class PipeSignalHeld {
 public:
  PipeSignalHeld() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_, &before_);
  }
  ~PipeSignalHeld() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
  PipeSignalHeld(const PipeSignalHeld&) = delete;
  PipeSignalHeld& operator=(const PipeSignalHeld&) = delete;

  // Takes off the SIGPIPE that a write to a closed pipe left waiting.
  void takeOff() {
    const timespec noWait{};
    sigtimedwait(&pipe_, nullptr, &noWait);
  }

 private:
  sigset_t pipe_;
  sigset_t before_;
};

}  // namespace

int CommandPipe::sendHoldingPipeSignal() {
  PipeSignalHeld held;
  auto progress = Clock::now();
  const std::uint64_t total = job_.size() + jobFileLength_;
  char chunk[1 << 16];
  while (sent_ < total) {
    const char* from = nullptr;
    std::size_t size = 0;
    if (sent_ < job_.size()) {
      from = job_.data() + sent_;
      size = job_.size() - static_cast<std::size_t>(sent_);
    } else {
      // Read again from where the command stopped taking: a short write costs a re-read of
      // one chunk, never a copy of the document.
      const std::uint64_t at = sent_ - job_.size();
      const auto want =
          static_cast<std::size_t>(std::min<std::uint64_t>(sizeof chunk, jobFileLength_ - at));
      const ssize_t got = ::pread(jobFile_, chunk, want, static_cast<off_t>(at));
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) return got < 0 ? errno : EIO;  // the file is shorter than it was
      from = chunk;
      size = static_cast<std::size_t>(got);
    }
    const ssize_t n = ::write(fd_, from, size);
    if (n > 0) {
      sent_ += static_cast<std::size_t>(n);
      progress = Clock::now();
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      pollfd p{fd_, POLLOUT, 0};
      ::poll(&p, 1, pollMs(timeouts_));
      checkEnd();
      if (Clock::now() - progress >= timeouts_.command) return ETIMEDOUT;
      continue;
    }
    const int err = n < 0 ? errno : EIO;
    if (err == EPIPE) held.takeOff();
    return err;
  }
  return 0;
}

int CommandPipe::wait() {
  const auto start = Clock::now();
  for (;;) {
    int status = 0;
    const pid_t got = ::waitpid(pid_, &status, WNOHANG);
    if (got == pid_) {
      pid_ = -1;
      if (WIFEXITED(status)) {
        const int code = WEXITSTATUS(status);
        if (code == 0) return 0;
        problem_ = "the command failed (exit status " + std::to_string(code) + ")";
        if (code == kShellNotFound || code == kShellCannotRun) {
          const std::string missing = commandNotFound(command_);
          problem_ = !missing.empty() ? missing
                                      : "the command could not be run (exit status " +
                                            std::to_string(code) + ")";
          return doserr::kDeviceUnavailable;
        }
        return doserr::kDeviceFault;
      }
      problem_ = "the command was ended by signal " + std::to_string(WTERMSIG(status));
      return doserr::kDeviceFault;
    }
    if (got < 0 && errno != EINTR) {
      pid_ = -1;
      problem_ = std::strerror(errno);
      return doserr::kDeviceFault;
    }
    if (Clock::now() - start >= timeouts_.command) {
      waitTimedOut_ = true;
      problem_ = "the command has not ended after " + seconds(timeouts_.command) +
                 " (C leaves it running)";
      return doserr::kDeviceTimeout;
    }
    ::poll(nullptr, 0, pollMs(timeouts_));
    checkEnd();
  }
}

int CommandPipe::push() {
  if (fd_ < 0 && pid_ >= 0) {
    if (waitTimedOut_) {
      leave();
    } else if (const int rc = wait()) {
      return rc;
    }
  }
  if (fd_ < 0 && pid_ < 0) {
    if (const int e = spawn()) return e;
  }
  return send();
}

void CommandPipe::appendFile(int fd, std::uint64_t length) {
  if (jobFile_ >= 0) ::close(jobFile_);
  jobFile_ = fd;
  jobFileLength_ = length;
}

void CommandPipe::dropJob() {
  job_.clear();
  if (jobFile_ >= 0) ::close(jobFile_);
  jobFile_ = -1;
  jobFileLength_ = 0;
}

int CommandPipe::finish() {
  if (!started() && !hasJob()) return 0;
  if (fd_ < 0 && pid_ >= 0 && waitTimedOut_) {
    leave();  // the user chose to go on: it keeps running without us
  } else {
    if (fd_ >= 0 || pid_ < 0) {
      if (const int e = push()) return e;
      ::close(fd_);
      fd_ = -1;
    }
    if (const int rc = wait()) return rc;
  }
  dropJob();
  sent_ = 0;
  problem_.clear();
  return 0;
}

void CommandPipe::leave() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (pid_ >= 0 && ::waitpid(pid_, nullptr, WNOHANG) == 0) leftRunning_.push_back(pid_);
  pid_ = -1;
  waitTimedOut_ = false;
  sent_ = 0;
}

void CommandPipe::abandon() {
  leave();
  dropJob();
}

}  // namespace platform
