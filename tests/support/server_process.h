// A server the tests start: a child process leading a process group of its own, its output in
// a log file, stopped with its whole group by the destructor on every path out of the test,
// and killed by the system if the test process dies without running destructors.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

// A port on 127.0.0.1 that nothing listens on at the moment of asking.
int freePort();
// A TCP socket listening on 127.0.0.1 at a port the system chose (port set): the descriptor,
// the caller's to close, for the small servers a test writes itself. Throws when there is none.
int listenOnLoopback(int& port, int backlog = 16);

class ServerProcess {
 public:
  ServerProcess() = default;
  ~ServerProcess() { stop(); }
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  // Starts argv[0] (searched on PATH), with extra "NAME=value" settings, output added to log.
  void start(const std::vector<std::string>& argv, const std::filesystem::path& log) {
    start(argv, {}, log);
  }
  void start(const std::vector<std::string>& argv, const std::vector<std::string>& env,
             const std::filesystem::path& log);
  // Whether the process is still there (reaps it, and what it left in its group, when it
  // has ended: one that could not take its port ends at once).
  bool alive();
  // SIGTERM to the group, SIGKILL after a few seconds; kill() is SIGKILL at once.
  void stop();
  void kill();
  bool running() const { return pid_ > 0; }
  pid_t id() const { return pid_; }  // -1 when none runs

 private:
  pid_t pid_ = -1;
};

}  // namespace testsupport
