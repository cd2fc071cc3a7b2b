// The modes the curses terminal sets at start and puts back at the end: the meta mode as the
// terminal answered it, the mouse unless ZOR_MOUSE=off; and, where the terminal does not answer,
// the C locale's high bytes read as Alt keys. The device attributes answered at start also tell
// whether the graphics screen is drawn as sixel.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "platform/curses/curses_terminal.h"

namespace platform {
namespace {

struct Sent {
  std::string atStart;  // what the start sent
  std::string atEnd;    // what the restore sent
  bool metaHigh = false;
  std::optional<Key> firstKey;
  std::optional<bool> drawsSixel;  // asked after the start, before the restore
};

// A terminal whose answer (and the key bytes after it) are waiting on its input.
Sent runTerminal(const std::string& input, bool mouse, const char* locale,
                 const std::string& graphics = "") {
  ::setenv("LINES", "25", 1);
  ::setenv("COLUMNS", "80", 1);
  ::setenv("LC_ALL", locale, 1);
  FILE* out = std::tmpfile();
  int fds[2];
  EXPECT_EQ(::pipe(fds), 0);
  EXPECT_EQ(::write(fds[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
  ::close(fds[1]);
  CursesTerminal::Options o;
  o.out = out;
  o.inFd = fds[0];
  o.termName = "xterm-256color";
  o.installSignalHandlers = false;
  o.mouse = mouse;
  o.graphics = graphics;
  Sent run;
  {
    CursesTerminal t(o);
    std::fflush(out);
    const long started = std::ftell(out);
    run.atStart.resize(static_cast<std::size_t>(started));
    std::rewind(out);
    EXPECT_EQ(std::fread(run.atStart.data(), 1, run.atStart.size(), out), run.atStart.size());
    run.metaHigh = t.metaHighBytes();
    if (input.find('\xe2') != std::string::npos) run.firstKey = t.readKey();
    run.drawsSixel = t.drawsSixel();
    t.restore();
    std::fflush(out);
    const long ended = std::ftell(out);
    run.atEnd.resize(static_cast<std::size_t>(ended - started));
    std::fseek(out, started, SEEK_SET);
    EXPECT_EQ(std::fread(run.atEnd.data(), 1, run.atEnd.size(), out), run.atEnd.size());
  }
  std::fclose(out);
  ::close(fds[0]);
  return run;
}

bool has(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

TEST(TerminalModes, TheAnsweredMetaModeIsSetAndPutBack) {
  struct Case {
    const char* answer;
    const char* setAtStart;  // nullptr: the meta mode is not touched
    const char* putBack;
  };
  const Case cases[] = {
      {"\x1b[?1036;2$y\x1b[?64;4c", "\x1b[?1036h", "\x1b[?1036l"},
      {"\x1b[?1036;1$y\x1b[?64;4c", "\x1b[?1036h", "\x1b[?1036h"},
      {"\x1b[?1036;4$y\x1b[?64;4c", nullptr, nullptr},
      {"\x1b[?64;4c", nullptr, nullptr},  // the terminal does not know the mode
      {"", nullptr, nullptr},             // nor answers at all
  };
  for (const Case& c : cases) {
    const Sent run = runTerminal(c.answer, true, "C.UTF-8");
    EXPECT_TRUE(has(run.atStart, "\x1b[?1036$p")) << c.answer;
    EXPECT_EQ(has(run.atStart, "\x1b[?1036h"), c.setAtStart != nullptr) << c.answer;
    const bool putBack = c.putBack != nullptr ? has(run.atEnd, c.putBack)
                                              : !has(run.atEnd, "\x1b[?1036");
    EXPECT_TRUE(putBack) << c.answer;
    EXPECT_TRUE(has(run.atStart, "\x1b[?1002h\x1b[?1006h"));
    EXPECT_TRUE(has(run.atEnd, "\x1b[?1006l\x1b[?1002l"));
    EXPECT_FALSE(run.metaHigh) << "a UTF-8 locale's high bytes are letters";
  }
}

TEST(TerminalModes, MouseOffSendsNoMouseMode) {
  const Sent run = runTerminal("\x1b[?1036;2$y\x1b[?64;4c", false, "C.UTF-8");
  EXPECT_FALSE(has(run.atStart, "\x1b[?100"));
  EXPECT_FALSE(has(run.atEnd, "\x1b[?100"));
  EXPECT_TRUE(has(run.atEnd, "\x1b[?1036l"));
}

TEST(TerminalModes, WithoutAnAnswerTheCLocalesHighBytesAreAlt) {
  const Sent silent = runTerminal("\x1b[?64;4c\xe2", true, "C");
  EXPECT_TRUE(silent.metaHigh);
  EXPECT_EQ(silent.firstKey, Key::extended(scan::altLetter('B')));
  // A terminal that took the meta mode sends ESC b: its high bytes stay what they are.
  EXPECT_FALSE(runTerminal("\x1b[?1036;2$y\x1b[?64;4c", true, "C").metaHigh);
}

TEST(TerminalModes, SixelIsWhatTheStartsAnswerAndTheSettingSay) {
  struct Case {
    const char* answer;
    const char* graphics;  // ZOR_GRAPHICS
    bool sixel;
  };
  const Case cases[] = {
      {"\x1b[?1036;2$y\x1b[?64;1;4;6c", "", true},
      {"\x1b[?64;1;2;6;22c", "", false},           // a terminal without sixel
      {"", "", false},                              // nor any answer
      {"", "sixel", true},                          // asked for: a silent terminal may draw it
      {"\x1b[?64;1;2;6;22c", "sixel", false},      // asked for, but the terminal said no
      {"\x1b[?1036;2$y\x1b[?64;4c", "braille", false},
  };
  for (const Case& c : cases) {
    const Sent run = runTerminal(c.answer, true, "C.UTF-8", c.graphics);
    EXPECT_EQ(run.drawsSixel, c.sixel) << c.answer << " " << c.graphics;
    EXPECT_FALSE(has(run.atEnd, "\x1b[c")) << "the start's answer is used, not asked for again";
  }
}

}  // namespace
}  // namespace platform
