// Runs a command the way the shell of a terminal window does when the window is closed: the
// hang-up reaches this process (the session leader) and is passed on to the command, and the
// command's exit status is written to a file (128 + the signal when a signal ended it), so a
// test can read it after the terminal is gone.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace {
volatile sig_atomic_t child = 0;
void passOn(int sig) {
  if (child > 0) kill(child, sig);
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s status-file command...\n", argv[0]);
    return 2;
  }
  const pid_t pid = fork();
  if (pid < 0) return 2;
  if (pid == 0) {
    execvp(argv[2], argv + 2);
    _exit(127);
  }
  child = pid;
  struct sigaction sa {};
  sa.sa_handler = passOn;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGHUP, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return 2;
  }
  const int code = WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
  if (FILE* f = std::fopen(argv[1], "w")) {
    std::fprintf(f, "%d\n", code);
    std::fclose(f);
  }
  return code;
}
