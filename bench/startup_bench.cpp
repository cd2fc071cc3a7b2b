// Start-up to the first frame: the designer and the list program started on a pseudo-terminal
// of 80 x 25 as a user's shell starts them, timed from the spawn until the terminal has
// received its first whole screen (the designer's "Press any key to continue" line, the list
// program's menu). The list program opens a list of 32,000 names (made by its own --import in
// a scratch folder) twice over: as the last clean end left it, and with no note of that end
// (the index walked in full, as after a stop or a change by another program). Each series
// of starts gives its minimum, median and maximum beside the goal, with the time a program
// that does nothing takes to start and end on the same terminal (the floor of any start).
// Under valgrind (when installed) one start of each is counted in instructions, from the
// exec to the first frame and the end on SIGTERM that follows it.
//
// The pseudo-terminal answers the questions the programs ask at start (the meta mode, the
// device attributes) as xterm does, so the figure is the program's and not a wait for an
// answer.
//
//   startup_bench [path/to/bin] [--no-valgrind]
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
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "scratch_dir.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr double kDesignerGoalMs = 6.0;
constexpr double kListGoalMs = 4.0;
constexpr double kListGoalInstructions = 8e6;
constexpr int kNames = 32000;
constexpr int kRuns = 30;
constexpr int kSeries = 3;
constexpr const char* kListMarker = "[Q]uit";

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
// empty marker); -1 when it never came. With endGently the program is sent keys once the
// marker came (SIGTERM when there are none, so that valgrind writes its counts) and waited
// for; otherwise it is killed.
double timeStart(std::vector<std::string> argvText, const std::string& marker,
                 bool endGently = false, const std::string& keys = "") {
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
  std::vector<char*> argv;
  for (std::string& a : argvText) argv.push_back(a.data());
  argv.push_back(nullptr);

  const auto start = Clock::now();
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, argv[0], &actions, &attr, argv.data(), envp.data());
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
    if (::poll(&p, 1, endGently ? 60000 : 2000) <= 0) break;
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
  if (!endGently) {
    ::kill(pid, SIGKILL);
  } else if (keys.empty()) {
    ::kill(pid, SIGTERM);
  } else if (::write(master, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) {
    ::kill(pid, SIGKILL);
  }
  if (endGently) {
    // Drained while it ends, so that its last writes to the terminal never block it.
    for (;;) {
      pollfd p{master, POLLIN, 0};
      if (::poll(&p, 1, 60000) <= 0) break;
      char buf[4096];
      if (::read(master, buf, sizeof buf) <= 0) break;
    }
  }
  ::waitpid(pid, nullptr, 0);
  ::close(master);
  return ms;
}

struct Figures {
  double min = -1, median = -1, max = -1;
};

// kSeries series of kRuns starts; each series' median, and of those the least, the middle and
// the most (a series' median is its figure: the machine is shared).
Figures measure(const std::vector<std::string>& argv, const std::string& marker,
                const std::function<void()>& beforeEach = {}) {
  std::vector<double> medians;
  for (int s = 0; s < kSeries; ++s) {
    std::vector<double> t;
    for (int i = 0; i < kRuns; ++i) {
      if (beforeEach) beforeEach();
      const double ms = timeStart(argv, marker);
      if (ms >= 0) t.push_back(ms);
    }
    if (t.empty()) return {};
    std::sort(t.begin(), t.end());
    medians.push_back(t[t.size() / 2]);
  }
  std::sort(medians.begin(), medians.end());
  return {medians.front(), medians[medians.size() / 2], medians.back()};
}

// Instructions of one start under callgrind, from its totals line; -1 without valgrind.
double countInstructions(const std::vector<std::string>& argv, const std::string& marker) {
  const std::string out = (fs::current_path() / "callgrind.out").string();
  std::vector<std::string> v = {"valgrind", "--tool=callgrind", "--quiet",
                                "--callgrind-out-file=" + out};
  v.insert(v.end(), argv.begin(), argv.end());
  fs::remove(out);
  if (timeStart(v, marker, true) < 0) return -1;
  std::ifstream in(out);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("totals:", 0) == 0 || line.rfind("summary:", 0) == 0) {
      return std::stod(line.substr(line.find(':') + 1));
    }
  }
  return -1;
}

// A deterministic CSV of kNames names, the columns the import knows by their titles.
std::string namesCsv() {
  static const char* const kParts[] = {"An", "ber", "co", "dal", "er", "fi", "gan", "hol",
                                       "in", "jo", "kel", "li", "mar", "no", "os", "per"};
  std::uint32_t s = 1989;
  const auto word = [&](int syllables) {
    std::string w;
    for (int i = 0; i < syllables; ++i) {
      s = s * 1664525u + 1013904223u;
      w += kParts[(s >> 8) % 16];
    }
    return w;
  };
  std::string csv = "First Name,Last Name,Company,Street,City,State,Zip,Phone,Customer Number\n";
  for (int i = 0; i < kNames; ++i) {
    csv += word(2) + "," + word(3) + ",\"" + word(2) + " " + word(2) + " Inc.\"," +
           std::to_string(i % 900 + 1) + " " + word(2) + " St," + word(3) + ",IL," +
           std::to_string(10000 + (s >> 8) % 89999) + ",(217) 555-" +
           std::to_string(1000 + i % 9000) + ",K" + std::to_string(i) + "\n";
  }
  return csv;
}

bool run(const std::vector<std::string>& argv) {
  std::vector<char*> a;
  std::vector<std::string> copy = argv;
  for (std::string& s : copy) a.push_back(s.data());
  a.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, a[0], nullptr, nullptr, a.data(), environ) != 0) return false;
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void print(const char* what, const Figures& f, double goal) {
  std::printf("%-44s min %6.2f  median %6.2f  max %6.2f ms", what, f.min, f.median, f.max);
  if (goal > 0) std::printf("   goal <= %.0f ms  %s", goal, f.median <= goal ? "met" : "NOT MET");
  std::printf("\n");
}

void printInstructions(const char* what, double n, double goal) {
  if (n < 0) return;
  std::printf("%-44s %6.2f M instructions", what, n / 1e6);
  if (goal > 0) std::printf("   goal <= %.0f M  %s", goal / 1e6, n <= goal ? "met" : "NOT MET");
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path self = fs::canonical("/proc/self/exe");
  fs::path bin = self.parent_path().parent_path() / "bin";
  bool valgrind = true;
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--no-valgrind") {
      valgrind = false;
    } else {
      bin = fs::absolute(argv[i]);
    }
  }
  valgrind = valgrind && std::system("valgrind --version >/dev/null 2>&1") == 0;
  const std::string teb = (bin / "teb").string(), tav = (bin / "tav").string();

  const bench::ScratchDir scratch;
  std::ofstream("names.csv", std::ios::binary) << namesCsv();
  if (!run({tav, "--import", "names.csv", "Bench"})) {
    std::fprintf(stderr, "%s --import names.csv Bench failed\n", tav.c_str());
    return 1;
  }
  // One clean end of the list program leaves the note the stamped starts find.
  // Quit and its question answered.
  const auto cleanEnd = [&] { timeStart({tav, "Bench"}, kListMarker, true, "qy"); };
  const fs::path note = "Bench.Cln";
  const auto forget = [&] { fs::remove(note); };

  const Figures floor = measure({"/bin/true"}, "");
  const Figures designer = measure({teb}, "continue. . .");
  if (designer.min < 0) {
    std::fprintf(stderr, "%s: no first frame within 2 s\n", teb.c_str());
    return 1;
  }
  // Every start writes the index's header, so each stamped one follows a clean end of its own
  // (untimed), as a user's day of starts and Quits goes.
  const Figures stamped = measure({tav, "Bench"}, kListMarker, cleanEnd);
  const Figures walked = measure({tav, "Bench"}, kListMarker, forget);
  std::printf("each: the median of %d starts, over %d series\n", kRuns, kSeries);
  print("start of a program that does nothing", floor, 0);
  print("designer: start to the first frame", designer, kDesignerGoalMs);
  print("list of 32,000 names: start to the menu", stamped, kListGoalMs);
  print("  the same with every index walked", walked, 0);
  if (valgrind) {
    cleanEnd();
    printInstructions("list of 32,000 names: start", countInstructions({tav, "Bench"}, kListMarker),
                      kListGoalInstructions);
    forget();
    printInstructions("  the same with every index walked",
                      countInstructions({tav, "Bench"}, kListMarker), 0);
  }
  return 0;
}
