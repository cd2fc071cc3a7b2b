// The password's three sources (see credentials.h). The netrc reader is a pure tokenizer over
// the text; the question on the terminal turns the echo off and puts it back however it ends.
#include "tav/carddav/credentials.h"

#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "tav/carddav/ascii_text.h"
#include "tav/carddav/hrefs.h"

namespace carddav {

namespace {

constexpr std::size_t kMaxNetrcBytes = 1u << 20;
constexpr std::size_t kMaxAnswerBytes = 4096;

// The words of a netrc text: white space between them, "quoted words" with \ escapes, a
// line whose first word starts with # a comment, and the lines of a macdef skipped up to
// the empty line that ends it.
std::vector<std::string> netrcWords(const std::string& text) {
  std::vector<std::string> words;
  std::size_t at = 0;
  bool lineStart = true;
  auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (at < text.size()) {
    const char c = text[at];
    if (isSpace(c)) {
      if (c == '\n') lineStart = true;
      ++at;
      continue;
    }
    if (c == '#' && lineStart) {
      const std::size_t end = text.find('\n', at);
      at = end == std::string::npos ? text.size() : end;
      continue;
    }
    lineStart = false;
    std::string word;
    if (c == '"') {
      ++at;
      while (at < text.size() && text[at] != '"') {
        if (text[at] == '\\' && at + 1 < text.size()) ++at;
        word += text[at++];
      }
      ++at;  // the closing quote (or the end of a damaged text)
    } else {
      while (at < text.size() && !isSpace(text[at])) word += text[at++];
    }
    words.push_back(word);
    if (word == "macdef") {
      // macdef NAME, then its lines up to an empty line: none of it is an entry's.
      const std::size_t end = text.find("\n\n", at);
      at = end == std::string::npos ? text.size() : end + 2;
      words.pop_back();
      lineStart = true;
    }
  }
  return words;
}

struct Entry {
  bool isDefault = false;
  std::string machine;
  NetrcEntry login;
  bool hasPassword = false;
};

std::vector<Entry> netrcEntries(const std::string& text) {
  const std::vector<std::string> words = netrcWords(text);
  std::vector<Entry> entries;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& w = words[i];
    const bool hasValue = i + 1 < words.size();
    if (w == "machine" && hasValue) {
      entries.push_back({});
      entries.back().machine = lowerAscii(words[++i]);
    } else if (w == "default") {
      entries.push_back({});
      entries.back().isDefault = true;
    } else if (entries.empty()) {
      continue;  // words before the first entry belong to none
    } else if (w == "login" && hasValue) {
      entries.back().login.login = words[++i];
    } else if (w == "password" && hasValue) {
      entries.back().login.password = words[++i];
      entries.back().hasPassword = true;
    } else if (w == "account" && hasValue) {
      ++i;
    }
  }
  return entries;
}

std::string bareHost(const std::string& host) {
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
    return host.substr(1, host.size() - 2);
  }
  return host;
}

std::string homeFolder() {
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
  if (const passwd* pw = getpwuid(getuid()); pw != nullptr && pw->pw_dir != nullptr) {
    return pw->pw_dir;
  }
  return "";
}

// The netrc text, or "" when there is none or it is too large to be one.
std::string readNetrc() {
  const std::string home = homeFolder();
  if (home.empty()) return "";
  std::ifstream in(home + "/.netrc", std::ios::binary);
  if (!in) return "";
  std::string text;
  char buffer[4096];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    text.append(buffer, static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxNetrcBytes) return "";
  }
  return text;
}

volatile sig_atomic_t caughtSignal = 0;
void onSignal(int signal) { caughtSignal = signal; }

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// The terminal's modes and the signals' handlers as they were, put back when it ends.
class EchoOff {
 public:
  EchoOff(int fd, const termios& old) : fd_(fd), old_(old) {
    struct sigaction catcher {};
    catcher.sa_handler = onSignal;
    sigemptyset(&catcher.sa_mask);
    catcher.sa_flags = 0;  // no SA_RESTART: a signal ends the read with EINTR
    caughtSignal = 0;
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
      sigaction(kSignals[i], &catcher, &oldActions_[i]);
    }
    termios quiet = old;
    quiet.c_lflag &= static_cast<tcflag_t>(~ECHO);
    quiet.c_lflag |= ECHONL;  // the Enter that ends the line still moves the cursor on
    tcsetattr(fd_, TCSAFLUSH, &quiet);
  }
  ~EchoOff() {
    tcsetattr(fd_, TCSAFLUSH, &old_);
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
      sigaction(kSignals[i], &oldActions_[i], nullptr);
    }
  }
  EchoOff(const EchoOff&) = delete;
  EchoOff& operator=(const EchoOff&) = delete;

 private:
  int fd_;
  termios old_;
  struct sigaction oldActions_[std::size(kSignals)]{};
};

}  // namespace

std::optional<NetrcEntry> netrcEntry(const std::string& text, const std::string& host,
                                     const std::string& login) {
  const std::vector<Entry> entries = netrcEntries(text);
  const std::string wanted = lowerAscii(bareHost(host));
  auto fits = [&](const Entry& e) {
    return e.hasPassword && (login.empty() || e.login.login.empty() || e.login.login == login);
  };
  for (const Entry& e : entries) {
    if (!e.isDefault && e.machine == wanted && fits(e)) return e.login;
  }
  for (const Entry& e : entries) {
    if (e.isDefault && fits(e)) return e.login;
  }
  return std::nullopt;
}

std::optional<std::string> askWithoutEcho(int fd, const std::string& question) {
  termios old{};
  if (!isatty(fd) || tcgetattr(fd, &old) != 0) return std::nullopt;
  std::string answer;
  bool ended = false;
  int signal = 0;
  {
    EchoOff quiet(fd, old);
    if (write(fd, question.data(), question.size()) < 0) return std::nullopt;
    // The signals are held back but while waiting in ppoll, so one that comes between the
    // look at caughtSignal and the wait still ends the wait instead of being lost to a read
    // that then blocks for good.
    sigset_t held, before;
    sigemptyset(&held);
    for (const int s : kSignals) sigaddset(&held, s);
    pthread_sigmask(SIG_BLOCK, &held, &before);
    while (answer.size() < kMaxAnswerBytes) {
      if (caughtSignal != 0) {
        signal = caughtSignal;
        break;
      }
      pollfd p{fd, POLLIN, 0};
      const int ready = ppoll(&p, 1, nullptr, &before);
      if (ready < 0 && errno == EINTR) continue;
      if (ready < 0) break;
      char c = 0;
      const ssize_t n = read(fd, &c, 1);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      if (c == '\n') {
        ended = true;
        break;
      }
      answer += c;
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    // One held back during the last read is taken now, still by our handler.
    if (signal == 0) signal = caughtSignal;
  }
  if (signal != 0) {
    // The terminal is as it was: the signal may now do what it came to do.
    raise(signal);
    return std::nullopt;
  }
  if (!ended) return std::nullopt;
  if (!answer.empty() && answer.back() == '\r') answer.pop_back();
  return answer;
}

std::string passwordFor(const std::string& url, const std::string& user) {
  if (const char* fromEnvironment = std::getenv("ZOR_CARDDAV_PASSWORD");
      fromEnvironment != nullptr && *fromEnvironment != '\0') {
    return fromEnvironment;
  }
  std::string why;
  const auto parsed = parseUrl(url, why);
  const std::string host = parsed ? parsed->origin.host : "";
  if (const auto entry = netrcEntry(readNetrc(), host, user)) return entry->password;
  const int tty = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (tty >= 0) {
    const auto answer =
        askWithoutEcho(tty, "Password for " + (user.empty() ? std::string("the server") : user) +
                                " at " + bareHost(host) + ": ");
    close(tty);
    if (answer) return *answer;
  }
  throw std::runtime_error("no password for " + (user.empty() ? std::string("the server") : user) +
                           " at " + bareHost(host) +
                           ": set ZOR_CARDDAV_PASSWORD, add the machine to ~/.netrc, or run "
                           "the sync on a terminal");
}

}  // namespace carddav
