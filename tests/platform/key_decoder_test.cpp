// The keyboard decoder, as tables: what each terminal sends for each key, the ESC delay, broken
// and unknown input, UTF-8, the console's live modifiers and the cursor report.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/key.h"
#include "platform/key_decoder.h"

namespace platform {
namespace {

constexpr std::int64_t kStart = 100000;
constexpr std::int64_t kLater = 1000;  // well past any delay

std::string visible(std::string_view bytes) {
  std::string out;
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (b == 27) {
      out += "\\e";
    } else if (b < 32 || b >= 127) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", b);
      out += hex;
    } else {
      out += c;
    }
  }
  return out;
}

// The decoded keys by name, as the key viewer shows them: "Esc Alt-A".
std::string takeNames(KeyDecoder& d) {
  std::string out;
  while (const auto key = d.next()) {
    if (!out.empty()) out += ' ';
    out += keyName(*key);
  }
  return out;
}

// Bytes of one read, then time enough for anything held to settle.
std::string decode(std::string_view bytes, unsigned live = 0) {
  KeyDecoder d;
  d.setLiveModifiers(live);
  d.feed(bytes, kStart);
  d.tick(kStart + kLater);
  return takeNames(d);
}

// --- Every key in every terminal ------------------------------------------------------------

enum : unsigned { kNoMod = 0, kShift = 1, kAlt = 2, kCtrl = 4 };

struct TestKey {
  const char* name;
  int plain, shift, ctrl, alt;  // the DOS scan code with each modifier
  char letter;                  // the final of its letter form (F1-F4, Home, End, arrows), or 0
  int number;                   // its vt220 number (CSI n ~), or 0
  bool isFunction() const { return name[0] == 'F'; }
  int functionIndex() const { return std::stoi(name + 1) - 1; }
  bool isArrow() const { return number == 0; }
};

constexpr TestKey kKeys[] = {
    {"F1", 59, 84, 94, 104, 'P', 11},    {"F2", 60, 85, 95, 105, 'Q', 12},
    {"F3", 61, 86, 96, 106, 'R', 13},    {"F4", 62, 87, 97, 107, 'S', 14},
    {"F5", 63, 88, 98, 108, 0, 15},      {"F6", 64, 89, 99, 109, 0, 17},
    {"F7", 65, 90, 100, 110, 0, 18},     {"F8", 66, 91, 101, 111, 0, 19},
    {"F9", 67, 92, 102, 112, 0, 20},     {"F10", 68, 93, 103, 113, 0, 21},
    {"Home", 71, 71, 119, 71, 'H', 1},   {"End", 79, 79, 117, 79, 'F', 4},
    {"PgUp", 73, 73, 132, 73, 0, 5},     {"PgDn", 81, 81, 118, 81, 0, 6},
    {"Ins", 82, 82, 82, 82, 0, 2},       {"Del", 83, 83, 83, 83, 0, 3},
    {"Up", 72, 72, 72, 72, 'A', 0},      {"Down", 80, 80, 80, 80, 'B', 0},
    {"Right", 77, 77, 116, 77, 'C', 0},   {"Left", 75, 75, 115, 75, 'D', 0},
};

struct Sent {
  std::string bytes;
  unsigned live = 0;  // the console's modifier state at the time
};

std::string param(unsigned mods) { return std::to_string(mods + 1); }
std::string tilde(int number, unsigned mods) {
  return "\x1b[" + std::to_string(number) + (mods != 0 ? ";" + param(mods) : "") + "~";
}
std::string letterForm(const char* plainIntro, char letter, unsigned mods) {
  return mods != 0 ? "\x1b[1;" + param(mods) + letter : plainIntro + std::string(1, letter);
}

// xterm in application mode (as curses sets it up): SS3 for plain letter keys.
std::optional<Sent> xterm(const TestKey& k, unsigned mods) {
  if (k.letter != 0) return Sent{letterForm("\x1bO", k.letter, mods)};
  return Sent{tilde(k.number, mods)};
}

// GNOME Terminal (VTE) in normal cursor mode: SS3 P..S for F1-F4, CSI for the others.
std::optional<Sent> vte(const TestKey& k, unsigned mods) {
  if (k.letter != 0) return Sent{letterForm(k.isFunction() ? "\x1bO" : "\x1b[", k.letter, mods)};
  return Sent{tilde(k.number, mods)};
}

// tmux with xterm keys: CSI 1~ and 4~ for plain Home and End.
std::optional<Sent> tmux(const TestKey& k, unsigned mods) {
  if (k.letter != 0 && (mods != 0 || k.isFunction() || k.isArrow())) {
    return Sent{letterForm("\x1bO", k.letter, mods)};
  }
  return Sent{tilde(k.number, mods)};
}

// Older xterm and VTE variants: vt220 numbers for F1-F4, Home, End; SS3 5 D style arrows.
std::optional<Sent> vt220(const TestKey& k, unsigned mods) {
  if (!k.isArrow()) return Sent{tilde(k.number, mods)};
  return Sent{"\x1bO" + (mods != 0 ? param(mods) : "") + k.letter};
}

// rxvt: ^ for Ctrl, $ for Shift, ESC for Alt; Shift-Fn are F(n+10), so Shift-F1/F2 are F11/F12.
std::optional<Sent> rxvt(const TestKey& k, unsigned mods) {
  if (mods == kAlt) {
    auto plain = rxvt(k, kNoMod);
    return Sent{"\x1b" + plain->bytes};
  }
  if (k.isArrow()) {
    const char lower = static_cast<char>(k.letter - 'A' + 'a');
    if (mods == kShift) return Sent{std::string("\x1b[") + lower};
    if (mods == kCtrl) return Sent{std::string("\x1bO") + lower};
    return Sent{std::string("\x1b[") + k.letter};
  }
  const int number = k.number == 1 ? 7 : k.number == 4 ? 8 : k.number;
  if (k.isFunction() && mods == kShift) {
    constexpr int kShifted[] = {0, 0, 25, 26, 28, 29, 31, 32, 33, 34};
    const int n = kShifted[k.functionIndex()];
    if (n == 0) return std::nullopt;
    return Sent{"\x1b[" + std::to_string(n) + "~"};
  }
  const char suffix = mods == kCtrl ? '^' : mods == kShift ? '$' : '~';
  return Sent{"\x1b[" + std::to_string(number) + suffix};
}

// The Linux console: no modifiers in its sequences (the live state says them); Shift-Fn sends
// F(n+10); Alt-Fn and Alt-Left/Right switch consoles and never arrive.
std::optional<Sent> linuxConsole(const TestKey& k, unsigned mods) {
  const unsigned live = mods == kShift  ? KeyDecoder::kLiveShift
                        : mods == kCtrl ? KeyDecoder::kLiveCtrl
                        : mods == kAlt  ? KeyDecoder::kLiveAlt
                                        : 0u;
  if (mods == kAlt && (k.isFunction() || k.letter == 'C' || k.letter == 'D')) return std::nullopt;
  if (k.isFunction()) {
    const int i = k.functionIndex();
    if (mods == kShift) {
      constexpr int kShifted[] = {23, 24, 25, 26, 28, 29, 31, 32, 33, 34};
      return Sent{tilde(kShifted[i], 0), live};
    }
    if (i < 5) return Sent{std::string("\x1b[[") + static_cast<char>('A' + i), live};
  }
  if (k.isArrow()) return Sent{std::string("\x1b[") + k.letter, live};
  return Sent{tilde(k.number, 0), live};
}

struct TerminalProfile {
  const char* name;
  std::optional<Sent> (*send)(const TestKey&, unsigned);
};

constexpr TerminalProfile kTerminals[] = {
    {"xterm", xterm}, {"vte", vte},   {"tmux", tmux},
    {"vt220", vt220}, {"rxvt", rxvt}, {"linux", linuxConsole},
};

TEST(KeyDecoder, EveryKeyWithEveryModifierInEveryTerminal) {
  for (const TerminalProfile& term : kTerminals) {
    for (const TestKey& k : kKeys) {
      for (const unsigned mods : {kNoMod, kShift, kCtrl, kAlt}) {
        const auto sent = term.send(k, mods);
        if (!sent) continue;
        const int want = mods == kShift ? k.shift : mods == kCtrl ? k.ctrl : mods == kAlt ? k.alt : k.plain;
        SCOPED_TRACE(std::string(term.name) + " " + k.name + " mods " + std::to_string(mods) +
                     " sends " + visible(sent->bytes));
        EXPECT_EQ(decode(sent->bytes, sent->live),
                  keyName(Key::extended(static_cast<std::uint8_t>(want))));
      }
    }
  }
}

// --- Named cases --------------------------------------------------------------------------------

struct Case {
  std::string bytes;
  const char* keys;  // the decoded keys by name, "" for none
};

void expectCases(const std::vector<Case>& cases, unsigned live = 0) {
  for (const Case& c : cases) {
    EXPECT_EQ(decode(c.bytes, live), c.keys) << "bytes " << visible(c.bytes);
  }
}

TEST(KeyDecoder, TerminalSpecificSequences) {
  expectCases({
      // tmux
      {"\x1b[1;5P", "Ctrl-F1"}, {"\x1b[1;3P", "Alt-F1"}, {"\x1b[1;5D", "Ctrl-Left"},
      {"\x1b" "a", "Alt-A"},
      // VTE, and the older forms
      {"\x1bOP", "F1"}, {"\x1bO5P", "Ctrl-F1"}, {"\x1b[11;5~", "Ctrl-F1"}, {"\x1b[5D", "Ctrl-Left"},
      // several modifiers: Alt before Ctrl before Shift; kitty-style sub-parameters
      {"\x1b[1;7P", "Alt-F1"}, {"\x1b[1;6P", "Ctrl-F1"}, {"\x1b[1;2P", "Shift-F1"},
      {"\x1b[1;6D", "Ctrl-Left"}, {"\x1b[1;3D", "Left"}, {"\x1b[1;5:1P", "Ctrl-F1"},
      // F11, F12 (no modified forms on the PC)
      {"\x1b[23~", "F11"}, {"\x1b[24~", "F12"}, {"\x1b[24;5~", "F12"},
      // rxvt combinations
      {"\x1b[34^", "Ctrl-F10"}, {"\x1b[7@", "Ctrl-Home"}, {"\x1b[2$", "Ins"},
      // Shift-Tab, keypad 5, the keypad in application mode
      {"\x1b[Z", "Shift-Tab"}, {"\x1b[E", ""}, {"\x1bOE", ""}, {"\x1b[G", ""},
      {"\x1bOp", "'0'"}, {"\x1bOy", "'9'"}, {"\x1bOM", "Enter"}, {"\x1bOk", "'+'"},
      {"\x1bOX", "'='"},
  });
}

TEST(KeyDecoder, OrdinaryKeys) {
  expectCases({
      {"\r", "Enter"}, {"\n", "Enter"}, {"\x7f", "BackSpace"}, {"\b", "BackSpace"},
      {"\t", "Tab"}, {"\x1b", "Esc"}, {"\x01", "Ctrl-A"}, {"\x1a", "Ctrl-Z"},
      {std::string("\0", 1), ""}, {"a", "'a'"}, {"Q~ ", "'Q' '~' ' '"},
      {"\x1c", "Ctrl-\\"},
  });
}

TEST(KeyDecoder, AltLettersAndDigitsAsEscPrefix) {
  // The PC's scan codes, QWERTY rows: A..Z.
  constexpr int kLetterScans[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
  for (int i = 0; i < 26; ++i) {
    const auto want = keyName(Key::extended(static_cast<std::uint8_t>(kLetterScans[i])));
    EXPECT_EQ(decode(std::string("\x1b") + static_cast<char>('a' + i)), want);
    EXPECT_EQ(decode(std::string("\x1b") + static_cast<char>('A' + i)), want);
  }
  for (int digit = 0; digit <= 9; ++digit) {
    const int want = digit == 0 ? 129 : 119 + digit;
    EXPECT_EQ(decode(std::string("\x1b") + static_cast<char>('0' + digit)),
              keyName(Key::extended(static_cast<std::uint8_t>(want))));
  }
  expectCases({
      {"\x1b-", "Alt-Minus"}, {"\x1b=", "Alt-Equals"},
      // Alt with a key the PC has no Alt code for: the key alone.
      {"\x1b\r", "Enter"}, {"\x1b\x7f", "BackSpace"}, {"\x1b.", "'.'"},
      {"\x1b\xc3\xa9", "#130"},
  });
}

TEST(KeyDecoder, EscBeforeAWholeSequenceIsAlt) {
  expectCases({
      {"\x1b\x1b[11~", "Alt-F1"}, {"\x1b\x1bOP", "Alt-F1"}, {"\x1b\x1b[1;5P", "Alt-F1"},
      {"\x1b\x1b[[A", "Alt-F1"}, {"\x1b\x1b[21~", "Alt-F10"},
      {"\x1b\x1b[D", "Left"}, {"\x1b\x1b[1;5D", "Ctrl-Left"}, {"\x1b\x1b[99~", ""},
      // ESC ESC without a sequence: Esc, and the second ESC starts afresh.
      {"\x1b\x1b", "Esc Esc"}, {"\x1b\x1b" "a", "Esc Alt-A"}, {"\x1b\x1b\x1b[A", "Esc Up"},
      {"\x1b\x1b\x1b", "Esc Esc Esc"}, {"\x1b\x1b[", "Esc"},
      // An introducer left alone: ESC O was Alt-O, ESC [ has no Alt code.
      {"\x1bO", "Alt-O"}, {"\x1bo", "Alt-O"}, {"\x1b[", ""},
  });
}

TEST(KeyDecoder, UnknownAndBrokenSequencesAreNeverTyped) {
  expectCases({
      // unknown but well formed: swallowed up to the final byte
      {"\x1b[99~x", "'x'"}, {"\x1b[?1;2cx", "'x'"}, {"\x1b[1;5Xx", "'x'"}, {"\x1bOzx", "'x'"},
      {"\x1b[200~", ""}, {"\x1b[>0;95;0c", ""}, {"\x1b[1;2;3;4;5;6Ax", "'x'"}, {"\x1b[2 q", ""},
      {"\x1b[[Zx", "'x'"}, {"\x1b[99999999999999999999~x", "'x'"}, {"\x1b[;5~", ""},
      {"\x1b[5;5;5~x", "'x'"}, {"\x1b[2;5Zx", "'x'"},
      // cut by a byte outside the grammar: the part before is dropped, the byte is decoded
      {"\x1b[1;5\rx", "Enter 'x'"}, {"\x1b[12\x1b[A", "Up"}, {"\x1b[[\x01", "Ctrl-A"},
      {"\x1bO\x7f", "Alt-O BackSpace"}, {"\x1b[1\xc3\xa9", "#130"},
      // unfinished when the delay is over: dropped
      {"\x1b[1;5", ""}, {"\x1bO5", ""}, {"\x1b[[", ""},
  });
}

TEST(KeyDecoder, Utf8ToCodePage437) {
  expectCases({
      {"\xc3\xa9", "#130"},                          // é
      {"\xe2\x96\x91\xe2\x96\x92", "#176 #177"},     // ░ ▒
      {"\xc2\xa0", "#255"},                          // no-break space
      {"\xe2\x82\xac" "a", "'a'"},                   // € has no code: dropped
      {"\xe2\x98\xba" "a", "'a'"},                   // ☺ is the glyph of code 1, not Ctrl-A
      {"\xe2\x8c\x82" "a", "'a'"},                   // ⌂ is the glyph of 127, not a key
      // broken UTF-8 loses only itself
      {"\xc3" "A", "'A'"}, {"\xe2\x96" "x", "'x'"}, {"\x80x", "'x'"}, {"\xff\xfex", "'x'"},
      {"\xc0\xafx", "'x'"}, {"\xed\xa0\x80x", "'x'"}, {"\xf4\x90\x80\x80x", "'x'"},
      {"\xe2\x96\x1b[A", "Up"}, {"\xf0\x9f\x98", ""},
  });
}

// --- Time -----------------------------------------------------------------------------------

TEST(KeyDecoder, EscDelayIsInclusiveAtItsBoundary) {
  struct Timing {
    int delay;
    int gap;  // ms between ESC and 'a'
    const char* keys;
  };
  for (const Timing& t : {Timing{25, 0, "Alt-A"}, Timing{25, 24, "Alt-A"},
                          Timing{25, 25, "Esc 'a'"}, Timing{25, 900, "Esc 'a'"},
                          Timing{100, 99, "Alt-A"}, Timing{100, 100, "Esc 'a'"}}) {
    KeyDecoder d(t.delay);
    d.feed(27, kStart);
    d.feed('a', kStart + t.gap);
    d.tick(kStart + t.gap + kLater);
    EXPECT_EQ(takeNames(d), t.keys) << "delay " << t.delay << " gap " << t.gap;
  }
}

TEST(KeyDecoder, TickSettlesALoneEscAtTheDelay) {
  KeyDecoder d;
  EXPECT_FALSE(d.waiting());
  d.feed(27, kStart);
  EXPECT_TRUE(d.waiting());
  d.tick(kStart + 24);
  EXPECT_EQ(d.next(), std::nullopt);
  EXPECT_TRUE(d.waiting());
  d.tick(kStart - 5000);  // a clock that went back settles nothing
  EXPECT_TRUE(d.waiting());
  d.tick(kStart + 25);
  EXPECT_EQ(d.next(), Key::ascii(27));
  EXPECT_FALSE(d.waiting());
}

TEST(KeyDecoder, TheDelayCountsFromTheLastByteOfASequence) {
  struct Timed {
    std::string bytes;
    int gap;  // ms between bytes
    const char* keys;
  };
  for (const Timed& t : {Timed{"\x1b[11~", 20, "F1"}, Timed{"\x1b\x1b[11~", 24, "Alt-F1"},
                         Timed{"\x1b\x1b[11~", 25, "Esc Esc '[' '1' '1' '~'"},
                         Timed{"\xe2\x96\x91", 24, "#176"}, Timed{"\xe2\x96\x91", 25, ""}}) {
    KeyDecoder d;
    std::int64_t now = kStart;
    for (const char c : t.bytes) {
      d.feed(static_cast<std::uint8_t>(c), now);
      now += t.gap;
    }
    d.tick(now + kLater);
    EXPECT_EQ(takeNames(d), t.keys) << visible(t.bytes) << " gap " << t.gap;
  }
}

TEST(KeyDecoder, ShortDelayStillJoinsTheBytesOfOneRead) {
  KeyDecoder d(0);
  EXPECT_EQ(d.escDelayMs(), 1);
  d.feed("\x1b[1;5D", kStart);
  d.feed(27, kStart + 1);
  d.tick(kStart + 2);
  EXPECT_EQ(takeNames(d), "Ctrl-Left Esc");
}

// --- Cursor report, live modifiers, extra sequences ------------------------------------------

TEST(KeyDecoder, CursorReportOnlyWhenAskedFor) {
  KeyDecoder d;
  d.feed("\x1b[1;5R", kStart);
  EXPECT_EQ(takeNames(d), "Ctrl-F3");
  EXPECT_EQ(d.cursorReport(), std::nullopt);

  d.expectCursorReport(true);
  d.feed("\x1bOR\x1b[R", kStart);  // F3 keys are still F3 while the answer is awaited
  EXPECT_EQ(takeNames(d), "F3 F3");
  d.feed("\x1b[12;40R", kStart);
  EXPECT_EQ(takeNames(d), "");
  EXPECT_EQ(d.cursorReport(), (KeyDecoder::CursorPosition{12, 40}));
  EXPECT_EQ(d.cursorReport(), std::nullopt);
  d.feed("\x1b[1;5R", kStart);  // one question, one answer
  EXPECT_EQ(takeNames(d), "Ctrl-F3");
}

TEST(KeyDecoder, ConsoleLiveModifiers) {
  using D = KeyDecoder;
  struct Live {
    unsigned bits;
    std::string bytes;
    const char* keys;
  };
  for (const Live& c : {
           Live{D::kLiveAlt, "\x1b[[A", "Alt-F1"}, Live{D::kLiveAltGr, "\x1b[[B", "Alt-F2"},
           Live{D::kLiveCtrl | D::kLiveShift, "\x1b[[A", "Ctrl-F1"},
           Live{D::kLiveShift, "\x1b[23~", "Shift-F1"}, Live{0, "\x1b[23~", "F11"},
           Live{D::kLiveShift, "\t", "Shift-Tab"},
           // keys that carry their own modifiers, and plain characters, are left as they are
           Live{D::kLiveCtrl, "\x1b[1;3P", "Alt-F1"}, Live{D::kLiveCtrl, "\x1b[11^", "Ctrl-F1"},
           Live{D::kLiveCtrl, "a", "'a'"}, Live{D::kLiveAlt, "x", "'x'"},
           Live{D::kLiveShift, "\x1b[A", "Up"},
       }) {
    EXPECT_EQ(decode(c.bytes, c.bits), c.keys) << "live " << c.bits << " " << visible(c.bytes);
  }
}

TEST(KeyDecoder, ExtraSequencesOnlyAddToTheGrammar) {
  KeyDecoder d;
  const Key shiftF1 = Key::extended(84), ctrlF10 = Key::extended(103);
  EXPECT_TRUE(d.addSequence("\x1b[44~", Key::extended(93)));
  EXPECT_TRUE(d.addSequence("\x1b[44~", ctrlF10));  // the same bytes again: the new key
  EXPECT_TRUE(d.addSequence("\x1b#9", Key::extended(134)));
  EXPECT_TRUE(d.addSequence("\x1b[25~", shiftF1));  // the grammar knows these bytes
  EXPECT_TRUE(d.addSequence("\x1b[1~", Key::extended(71)));
  EXPECT_FALSE(d.addSequence("a", shiftF1));
  EXPECT_FALSE(d.addSequence("\x1b", shiftF1));
  EXPECT_FALSE(d.addSequence("\x1b" + std::string(KeyDecoder::kMaxHeld, '1'), shiftF1));
  d.feed("\x1b[44~\x1b#9\x1b[25~\x1b\x1b[44~", kStart);
  EXPECT_EQ(takeNames(d), "Ctrl-F10 F12 Shift-F3");
  // A terminfo string for a plain key keeps the console's live modifiers working.
  d.setLiveModifiers(KeyDecoder::kLiveCtrl);
  d.feed("\x1b[1~", kStart);
  EXPECT_EQ(takeNames(d), "Ctrl-Home");
  d.setLiveModifiers(0);
  d.feed("\x1b#", kStart);  // the beginning of an extra only, then the delay
  EXPECT_TRUE(d.waiting());
  d.tick(kStart + kLater);
  EXPECT_EQ(takeNames(d), "'#'");
}

// --- Robustness ---------------------------------------------------------------------------------

TEST(KeyDecoder, OverlongSequenceIsBoundedAndSkippedToItsFinalByte) {
  KeyDecoder d;
  d.feed("\x1b[", kStart);
  for (int i = 0; i < 100000; ++i) {
    d.feed('1', kStart);
    ASSERT_LE(d.heldBytes(), KeyDecoder::kMaxHeld);
  }
  d.feed("A\x1b[B", kStart);
  EXPECT_EQ(takeNames(d), "Down");

  // Skipping ends with the delay too: a later key is typed.
  d.feed("\x1b[" + std::string(40, ';'), kStart);
  EXPECT_TRUE(d.waiting());
  d.tick(kStart + kLater);
  EXPECT_FALSE(d.waiting());
  d.feed('A', kStart + kLater);
  EXPECT_EQ(takeNames(d), "'A'");
}

}  // namespace
}  // namespace platform
