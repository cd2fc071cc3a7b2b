// The progress bar: drawn on stderr when it is a terminal, nothing at all when it is not.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "tav/commands/command_support.h"

namespace tav {
namespace {

// Runs a progress bar of four names while stderr is the given descriptor.
void drawnOn(int fd) {
  std::fflush(stderr);
  const int saved = dup(STDERR_FILENO);
  dup2(fd, STDERR_FILENO);
  {
    Progress p(4, "names");
    for (std::size_t i = 1; i <= 4; ++i) p.step(i);
  }
  std::fflush(stderr);
  dup2(saved, STDERR_FILENO);
  close(saved);
}

TEST(Progress, ABarOnATerminalAndNothingElsewhere) {
  int master = -1, slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  drawnOn(slave);
  fcntl(master, F_SETFL, O_NONBLOCK);
  std::string shown(4096, '\0');
  const ssize_t n = read(master, shown.data(), shown.size());
  ASSERT_GT(n, 0);
  shown.resize(static_cast<std::size_t>(n));
  EXPECT_NE(shown.find("[##############################] 4/4 names"), std::string::npos) << shown;
  EXPECT_NE(shown.find("names/s"), std::string::npos);
  EXPECT_NE(shown.find("left"), std::string::npos);
  close(master);
  close(slave);

  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  drawnOn(pipeFds[1]);
  close(pipeFds[1]);
  char c = 0;
  EXPECT_EQ(read(pipeFds[0], &c, 1), 0) << "nothing but the summary when not a terminal";
  close(pipeFds[0]);
}

}  // namespace
}  // namespace tav
