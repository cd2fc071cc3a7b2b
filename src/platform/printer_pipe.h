// LPT1 as a shell command ("|lp -o raw"): the job piped to `/bin/sh -c command`, whose own
// output and messages are discarded so that they cannot reach the screen.
//
// A command is never waited for without a bound. The pipe is written without blocking:
// when the command takes nothing for the time-out (30 s; it never reads, or is stuck), the
// write reports a device time-out and the command is left as it is, so that "continue"
// waits for it again. When the job is complete the pipe is closed and the command has the
// same time to end; one that has not is reported as a device time-out, and "continue" then
// leaves it running and goes on. While waiting, the port looks every 100 ms whether the
// program has been asked to end (a closed terminal, a shutdown) and ends at once if so.
//
// A command that fails gets the job again from its first byte after "continue": the new
// command must see the whole job once, and the failed one printed nothing.
//
// A command whose first word the shell cannot find is not started at all: the job is never
// handed to anyone, and the reason names the package that provides the program when it is a
// known printing one ("lp: command not found (it comes with the package cups-client)").
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct PortTimeouts {
  // How long a command may take no bytes, or take to end after its job.
  std::chrono::milliseconds command{30000};
  // How often a wait looks whether the program is asked to end.
  std::chrono::milliseconds poll{100};
};

// The signal that asks the program to end, or 0; the program's terminal layer knows it.
using EndCheck = std::function<int()>;

// The package that provides a known printing program ("lp": "cups-client"), or nullptr.
const char* packageProviding(std::string_view program);

// Why the shell cannot run command: its first word not found ("lp: command not found (it
// comes with the package cups-client)"), "no command given" for a blank one, "" when it can
// be run or when only the shell can judge (an assignment, a redirection or a shell word
// first).
std::string commandNotFound(const std::string& command);

class CommandPipe {
 public:
  CommandPipe(std::string command, const PortTimeouts& timeouts, const EndCheck& endCheck)
      : command_(std::move(command)), timeouts_(timeouts), endCheck_(endCheck) {}
  ~CommandPipe() { abandon(); }
  CommandPipe(const CommandPipe&) = delete;
  CommandPipe& operator=(const CommandPipe&) = delete;

  // Adds bytes to the job (nothing is sent yet).
  void append(std::string_view bytes) { job_.append(bytes); }
  // Ends the job with the bytes of a file (fd, read from offset 0, closed by the pipe when
  // the job is done or given up), read as they are sent rather than held: a finished PDF
  // document of any length. One file a job.
  void appendFile(int fd, std::uint64_t length);
  // Starts the command if none runs and sends it what it has not yet had: 0 or a DOS
  // error number (problem() says why).
  int push();
  // push(), then closes the command's input and waits for it to end: 0 or a DOS error. After
  // a time-out, the next finish() leaves the command running and returns 0.
  int finish();
  // Gives the job up: the input closed, a command still running left so, nothing waited for.
  void abandon();

  bool started() const { return fd_ >= 0 || pid_ >= 0; }
  bool hasJob() const { return !job_.empty() || jobFile_ >= 0; }
  const std::string& problem() const { return problem_; }
  // Commands given up on while running (they belong to the system now), each the leader of
  // its own process group.
  const std::vector<int>& leftRunning() const { return leftRunning_; }

 private:
  int spawn();
  int send();
  // The writes of send(), SIGPIPE held back: 0 or the errno that stopped them.
  int sendHoldingPipeSignal();
  int wait();
  void dropJob();  // forgets the job's bytes and closes its file
  void checkEnd() const;  // throws ProgramEnd when the program is asked to end
  void leave();

  std::string command_;
  const PortTimeouts& timeouts_;
  const EndCheck& endCheck_;
  std::string job_;
  int jobFile_ = -1;  // the job's last part, when it is a file (appendFile)
  std::uint64_t jobFileLength_ = 0;
  std::uint64_t sent_ = 0;
  int fd_ = -1;
  int pid_ = -1;
  bool waitTimedOut_ = false;
  std::string problem_;
  std::vector<int> leftRunning_;
};

}  // namespace platform
