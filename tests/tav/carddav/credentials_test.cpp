// Where the password comes from: the netrc reader on a table of texts, the question on a
// real pseudo-terminal (no echo while typing, the modes back after, a signal's path too), and
// the order environment, netrc, terminal.
#include "tav/carddav/credentials.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "support/temp_dir.h"

namespace {

TEST(Netrc, FindsTheEntryOfTheHostAndUser) {
  struct Case {
    const char* text;
    const char* host;
    const char* login;
    std::optional<std::string> password;
  };
  const Case cases[] = {
      {"machine dav.example.org login anna password s3cret\n", "dav.example.org", "anna", "s3cret"},
      // Host names compare without case; the IPv6 brackets of a URL are not the machine's.
      {"machine DAV.Example.org login anna password a", "dav.example.org", "anna", "a"},
      {"machine ::1 login anna password six", "[::1]", "anna", "six"},
      // Another user's entry on the same machine is not ours; the next one is.
      {"machine h login bob password b\nmachine h login anna password a\n", "h", "anna", "a"},
      {"machine h login bob password b\n", "h", "anna", std::nullopt},
      {"machine h login bob password b\n", "h", "", "b"},
      {"machine h password nologin\n", "h", "anna", "nologin"},
      // One line or many, tabs, quotes with escapes, a comment, account words.
      {"machine h\n\tlogin anna\n\taccount x\n\tpassword \"with space \\\" quote\"\n", "h", "anna",
       "with space \" quote"},
      {"# machine h login anna password commented\nmachine h login anna password real\n", "h",
       "anna", "real"},
      // default serves any machine, but only after every named one.
      {"default login anna password d\nmachine h login anna password m\n", "h", "anna", "m"},
      {"default login anna password d\nmachine other login anna password m\n", "h", "anna", "d"},
      // A macdef's lines are no entries, up to the empty line that ends it.
      {"macdef init\nmachine h login anna password inmacro\n\nmachine h login anna password p\n",
       "h", "anna", "p"},
      // Damaged: a keyword without its value, an unclosed quote, no entry at all.
      {"machine h login anna password", "h", "anna", std::nullopt},
      {"machine h login anna password \"open", "h", "anna", "open"},
      {"login anna password orphan", "h", "anna", std::nullopt},
      {"", "h", "anna", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto entry = carddav::netrcEntry(c.text, c.host, c.login);
    ASSERT_EQ(entry.has_value(), c.password.has_value());
    if (entry) {
      EXPECT_EQ(entry->password, *c.password);
    }
  }
}

// A pseudo-terminal pair: what the program sees (slave) and what the user types (master).
struct Pty {
  int master = -1;
  int slave = -1;
  Pty() { EXPECT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0); }
  ~Pty() {
    close(master);
    close(slave);
  }
  // What the terminal showed, read until it holds until (or a few seconds pass).
  std::string readUntil(const std::string& until) const {
    std::string shown;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (shown.find(until) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
      fd_set fds;
      FD_ZERO(&fds);
      FD_SET(master, &fds);
      timeval wait{0, 50000};
      if (select(master + 1, &fds, nullptr, nullptr, &wait) <= 0) continue;
      char buffer[256];
      const ssize_t n = read(master, buffer, sizeof buffer);
      if (n > 0) shown.append(buffer, static_cast<std::size_t>(n));
    }
    return shown;
  }
  bool echoes() const {
    termios modes{};
    tcgetattr(slave, &modes);
    return (modes.c_lflag & ECHO) != 0;
  }
};

TEST(AskWithoutEcho, ReadsALineUnseenAndPutsTheEchoBack) {
  Pty pty;
  ASSERT_TRUE(pty.echoes());
  std::string shown;
  std::thread user([&] {
    shown = pty.readUntil("Password: ");
    const std::string typed = "s3cret\n";
    EXPECT_EQ(write(pty.master, typed.data(), typed.size()), 7);
    shown += pty.readUntil("\n");
  });
  const auto answer = carddav::askWithoutEcho(pty.slave, "Password: ");
  user.join();
  EXPECT_EQ(answer, "s3cret");
  EXPECT_EQ(shown.find("s3cret"), std::string::npos) << shown;
  EXPECT_TRUE(pty.echoes());
}

TEST(AskWithoutEcho, ASignalWhileAskingLeavesTheEchoOn) {
  Pty pty;
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    carddav::askWithoutEcho(pty.slave, "Password: ");
    _exit(0);  // not reached: the signal ends the child once the modes are back
  }
  pty.readUntil("Password: ");
  EXPECT_FALSE(pty.echoes());
  kill(child, SIGTERM);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
  EXPECT_TRUE(pty.echoes());
}

TEST(AskWithoutEcho, NoTerminalNoAnswer) {
  testsupport::TempDir dir;
  const int file = open(dir.write("f", "typed\n").c_str(), O_RDWR);
  EXPECT_EQ(carddav::askWithoutEcho(file, "Password: "), std::nullopt);
  close(file);
}

TEST(PasswordFor, TheEnvironmentFirstThenTheNetrc) {
  testsupport::TempDir home;
  home.write(".netrc", "machine dav.example.org login anna password fromnetrc\n");
  setenv("HOME", home.str().c_str(), 1);
  setenv("ZOR_CARDDAV_PASSWORD", "fromenv", 1);
  EXPECT_EQ(carddav::passwordFor("https://dav.example.org/a/", "anna"), "fromenv");
  unsetenv("ZOR_CARDDAV_PASSWORD");
  EXPECT_EQ(carddav::passwordFor("https://DAV.example.org:8443/a/", "anna"), "fromnetrc");
}

}  // namespace
