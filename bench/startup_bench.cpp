// Start-up to the first frame: the designer (or the list program) started on a
// pseudo-terminal of 80 x 25 as a user's shell starts it, timed from the spawn until the
// terminal has received its first whole screen (the designer's "Press any key to continue"
// line, the list program's menu). Printed beside the goal, with the time a program that does
// nothing takes to start and end on the same terminal (the floor of any start). The
// pseudo-terminal answers the questions the programs ask at start (the meta mode, the device
// attributes) as xterm does, so the figure is the program's and not a wait for an answer.
//
//   startup_bench [path/to/teb [marker]]
#include <fcntl.h>
#include <pty.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <poll.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace {

constexpr double kGoalMs = 6.0;
constexpr int kRuns = 30;

using Clock = std::chrono::steady_clock;

// A question a terminal is asked at start and xterm's answer (its default VT420 identity; the
// meta mode reset, as xterm's default resources leave it).
struct Answer {
  const char* question;
  const char* answer;
};
constexpr Answer kAnswers[] = {
    {"\x1b[?1036$p", "\x1b[?1036;2$y"},
    {"\x1b[c", "\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c"},
};

// Answers each question of kAnswers the first time it is seen.
void answerQuestions(int master, const std::string& seen, std::vector<bool>& answered) {
  for (std::size_t i = 0; i < std::size(kAnswers); ++i) {
    if (answered[i] || seen.find(kAnswers[i].question) == std::string::npos) continue;
    answered[i] = true;
    const std::string_view a = kAnswers[i].answer;
    if (::write(master, a.data(), a.size()) != static_cast<ssize_t>(a.size())) return;
  }
}

// Milliseconds from the spawn until the marker has arrived (or the program ended, for an
// empty marker); -1 when it never came.
double timeStart(const std::string& program, const std::string& marker) {
  int master = -1, slave = -1;
  winsize ws{};
  ws.ws_row = 25;
  ws.ws_col = 80;
  if (openpty(&master, &slave, nullptr, nullptr, &ws) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  for (int fd = 0; fd <= 2; ++fd) posix_spawn_file_actions_adddup2(&actions, slave, fd);
  posix_spawn_file_actions_addclose(&actions, master);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
  std::vector<std::string> env = {"TERM=xterm-256color", "LANG=C.UTF-8", "LC_ALL=C.UTF-8"};
  if (const char* path = std::getenv("PATH")) env.push_back(std::string("PATH=") + path);
  if (const char* home = std::getenv("HOME")) env.push_back(std::string("HOME=") + home);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string prog = program;
  char* argv[] = {prog.data(), nullptr};

  const auto start = Clock::now();
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, prog.c_str(), &actions, &attr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  ::close(slave);
  if (rc != 0) {
    ::close(master);
    return -1;
  }
  std::string seen;
  std::vector<bool> answered(std::size(kAnswers), false);
  double ms = -1;
  for (;;) {
    pollfd p{master, POLLIN, 0};
    if (::poll(&p, 1, 2000) <= 0) break;
    char buf[4096];
    const ssize_t n = ::read(master, buf, sizeof buf);
    if (n <= 0) {
      if (marker.empty()) {
        ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      }
      break;
    }
    seen.append(buf, static_cast<std::size_t>(n));
    answerQuestions(master, seen, answered);
    if (!marker.empty() && seen.find(marker) != std::string::npos) {
      ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      break;
    }
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  ::close(master);
  return ms;
}

struct Figures {
  double best = -1, median = -1;
};

Figures measure(const std::string& program, const std::string& marker) {
  std::vector<double> t;
  for (int i = 0; i < kRuns; ++i) {
    const double ms = timeStart(program, marker);
    if (ms >= 0) t.push_back(ms);
  }
  if (t.empty()) return {};
  std::sort(t.begin(), t.end());
  return {t.front(), t[t.size() / 2]};
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path self = std::filesystem::canonical("/proc/self/exe");
  const std::string program =
      argc > 1 ? argv[1] : (self.parent_path().parent_path() / "bin" / "teb").string();
  const std::string marker = argc > 2 ? argv[2] : "continue. . .";
  const Figures floor = measure("/bin/true", "");
  const Figures first = measure(program, marker);
  if (first.best < 0) {
    std::fprintf(stderr, "%s: no first frame (\"%s\") within 2 s\n", program.c_str(),
                 marker.c_str());
    return 1;
  }
  std::printf("start of a program that does nothing  best %6.2f ms  median %6.2f ms\n",
              floor.best, floor.median);
  std::printf("start to the first frame              best %6.2f ms  median %6.2f ms   "
              "goal <= %.0f ms  %s\n",
              first.best, first.median, kGoalMs, first.median <= kGoalMs ? "met" : "NOT MET");
  return 0;
}
