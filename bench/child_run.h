// A program run in a child process of its own (fork, exec, wait4), for the figures a bench
// cannot take inside itself: the child's wall time and its peak resident memory (wait4's
// ru_maxrss), untouched by what the bench holds. And three runs of one measure summed up as
// min / median / max, the way every such figure is printed.
#pragma once

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

extern char** environ;

namespace bench {

struct ChildUsage {
  double seconds = 0;
  double peakMb = 0;  // ru_maxrss, in MB of 10^6 bytes
  int status = -1;    // the exit status; -1 when it did not exit normally
};

// Runs args[0] with args in the working folder, standard input and output on /dev/null and
// standard error on errFile (appended to), with env added to this process's environment.
inline ChildUsage runChild(const std::vector<std::string>& args,
                           const std::vector<std::string>& env = {},
                           const std::string& errFile = "/dev/null") {
  std::vector<std::string> envText;
  for (char** e = environ; *e != nullptr; ++e) envText.emplace_back(*e);
  envText.insert(envText.end(), env.begin(), env.end());
  std::vector<char*> argv, envp;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (const std::string& e : envText) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  ChildUsage usage;
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid < 0) return usage;
  if (pid == 0) {
    const int null = ::open("/dev/null", O_RDWR);
    const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (null < 0 || err < 0) ::_exit(126);
    ::dup2(null, 0);
    ::dup2(null, 1);
    ::dup2(err, 2);
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  int status = 0;
  rusage ru{};
  if (::wait4(pid, &status, 0, &ru) != pid) return usage;
  usage.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  usage.peakMb = static_cast<double>(ru.ru_maxrss) * 1024 / 1e6;
  usage.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return usage;
}

// Three (or more) figures of one measure, in order.
struct Spread {
  double min = 0, median = 0, max = 0;
};

inline Spread spreadOf(std::vector<double> values) {
  if (values.empty()) return {};
  std::sort(values.begin(), values.end());
  return {values.front(), values[values.size() / 2], values.back()};
}

// "what: min / median / max unit (goal: at most goal unit)", marked when the median misses.
inline void printSpread(const char* what, const Spread& s, const char* unit, double goal) {
  std::printf("%s: %.2f / %.2f / %.2f %s min/median/max (goal: at most %.0f %s)%s\n", what,
              s.min, s.median, s.max, unit, goal, unit,
              s.median <= goal ? "" : "  ** the median misses the goal");
}

}  // namespace bench
