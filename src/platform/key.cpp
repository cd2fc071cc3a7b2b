// Names of keys for the key viewer and the test key scripts.
#include "platform/key.h"

#include <array>
#include <cctype>
#include <cstring>
#include <utility>

namespace platform {

namespace {

// Translates keys to readable names and back, using the same tables in both directions. Names that
// follow a pattern (function keys, Alt with a digit or letter, Ctrl with a letter) are computed
// from the first code of their range, and codes without a name fall back to a numeric form that
// can be read back.
constexpr const char* kQwertyRows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
// The code of each row's first letter; the position in the row is added. 'S' is at position 1 of
// the second row: 30 + 1 = 31.
constexpr std::uint8_t kQwertyFirst[] = {16, 30, 44};

struct NamedScan {
  const char* name;
  std::uint8_t scan;
};

constexpr std::array<NamedScan, 15> kNamedScans{{
    {"Home", scan::kHome},         {"Up", scan::kUp},
    {"PgUp", scan::kPgUp},         {"Left", scan::kLeft},
    {"Right", scan::kRight},       {"End", scan::kEnd},
    {"Down", scan::kDown},         {"PgDn", scan::kPgDn},
    {"Ins", scan::kIns},           {"Del", scan::kDel},
    {"Ctrl-Left", scan::kCtrlLeft}, {"Ctrl-Right", scan::kCtrlRight},
    {"Ctrl-End", scan::kCtrlEnd},  {"Ctrl-Home", scan::kCtrlHome},
    {"Shift-Tab", scan::kShiftTab},
}};

// F11 and F12 must be listed by name, because the function-key arithmetic covers only F1 to F10.
constexpr std::array<NamedScan, 6> kMoreScans{{
    {"Ctrl-PgDn", scan::kCtrlPgDn}, {"Ctrl-PgUp", scan::kCtrlPgUp},
    {"F11", scan::kF11},            {"F12", scan::kF12},
    {"Alt-Minus", scan::kAltMinus}, {"Alt-Equals", scan::kAltEquals},
}};

constexpr std::array<std::pair<const char*, std::uint8_t>, 5> kNamedChars{{
    {"Enter", ctrl::kEnter}, {"Esc", ctrl::kEsc},   {"Tab", ctrl::kTab},
    {"BackSpace", ctrl::kBackspace}, {"Space", 32},
}};

}  // namespace

std::uint8_t scan::altLetter(char letter) {
  const char up = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  for (int row = 0; row < 3; ++row) {
    const char* pos = std::strchr(kQwertyRows[row], up);
    // strchr also finds the terminating NUL, so without the first test a zero character would get
    // a code.
    if (up != '\0' && pos != nullptr) {
      return static_cast<std::uint8_t>(kQwertyFirst[row] + (pos - kQwertyRows[row]));
    }
  }
  return 0;
}

std::string keyName(Key key) {
  if (!key.isExtended()) {
    for (const auto& [name, ch] : kNamedChars) {
      // Space is in the table only for reading; keyName writes it as a quoted blank.
      if (ch == key.ch && ch != 32) return name;
    }
    // Code 3 gives '@' + 3 = 'C', so Ctrl-C. Enter, Esc, Tab and BackSpace lie in this range too
    // and must be matched before it.
    if (key.ch < 32) return "Ctrl-" + std::string(1, static_cast<char>('@' + key.ch));
    if (key.ch < 127) return "'" + std::string(1, static_cast<char>(key.ch)) + "'";
    return "#" + std::to_string(key.ch);
  }
  const int s = key.scan;
  auto fkey = [&](const char* prefix, int first) {
    return std::string(prefix) + "F" + std::to_string(s - first + 1);
  };
  if (s >= scan::kF1 && s < scan::kF1 + 10) return fkey("", scan::kF1);
  if (s >= scan::kShiftF1 && s < scan::kShiftF1 + 10) return fkey("Shift-", scan::kShiftF1);
  if (s >= scan::kCtrlF1 && s < scan::kCtrlF1 + 10) return fkey("Ctrl-", scan::kCtrlF1);
  if (s >= scan::kAltF1 && s < scan::kAltF1 + 10) return fkey("Alt-", scan::kAltF1);
  if (s >= scan::kAlt1 && s < scan::kAlt1 + 10) {
    // The tenth code of the range is digit 0: 129 - 120 + 1 = 10, and 10 % 10 = 0.
    return "Alt-" + std::to_string((s - scan::kAlt1 + 1) % 10);
  }
  for (const auto& named : kNamedScans) {
    if (named.scan == s) return named.name;
  }
  for (const auto& named : kMoreScans) {
    if (named.scan == s) return named.name;
  }
  // The letter codes follow the keyboard rows, not the alphabet, so the letter is found by trying
  // all 26.
  for (char c = 'A'; c <= 'Z'; ++c) {
    if (scan::altLetter(c) == s) return std::string("Alt-") + c;
  }
  return "0," + std::to_string(s);
}

// Matching is case-sensitive for the listed names, and key is assigned only when the result is
// true.
bool keyFromName(const std::string& name, Key& key) {
  for (const auto& [n, ch] : kNamedChars) {
    if (name == n) return key = Key::ascii(ch), true;
  }
  for (const auto& named : kNamedScans) {
    if (name == named.name) return key = Key::extended(named.scan), true;
  }
  for (const auto& named : kMoreScans) {
    if (name == named.name) return key = Key::extended(named.scan), true;
  }
  auto parseF = [](const std::string& rest, int& n) {
    // At least one digit must follow the F, so a bare "F" is refused, as are F0 and numbers above
    // 10.
    if (rest.size() < 2 || rest[0] != 'F') return false;
    n = 0;
    for (std::size_t i = 1; i < rest.size(); ++i) {
      if (!std::isdigit(static_cast<unsigned char>(rest[i]))) return false;
      n = n * 10 + (rest[i] - '0');
    }
    return n >= 1 && n <= 10;
  };
  int n = 0;
  if (parseF(name, n)) return key = Key::extended(static_cast<std::uint8_t>(scan::kF1 + n - 1)), true;
  struct Prefix {
    const char* text;
    std::uint8_t firstF;
  };
  for (const Prefix p : {Prefix{"Shift-", scan::kShiftF1}, Prefix{"Ctrl-", scan::kCtrlF1},
                         Prefix{"Alt-", scan::kAltF1}}) {
    const std::size_t len = std::strlen(p.text);
    if (name.compare(0, len, p.text) != 0) continue;
    const std::string rest = name.substr(len);
    // Shift-F3 gives 84 + 3 - 1 = 86.
    if (parseF(rest, n)) return key = Key::extended(static_cast<std::uint8_t>(p.firstF + n - 1)), true;
    if (rest.size() != 1) continue;
    const unsigned char c = static_cast<unsigned char>(rest[0]);
    if (p.firstF == scan::kAltF1) {
      if (std::isdigit(c)) {
        const int digit = c - '0';
        // Digit 0 comes last in the range: 1 gives 120 + 10 % 10 = 120, and 0 gives 120 + 9 = 129.
        return key = Key::extended(static_cast<std::uint8_t>(scan::kAlt1 + (digit + 9) % 10)), true;
      }
      if (std::isalpha(c)) return key = Key::extended(scan::altLetter(static_cast<char>(c))), true;
    }
    if (p.firstF == scan::kCtrlF1 && std::isalpha(c)) {
      // 'c' becomes 'C', 67 - 64 = 3. Ctrl-M yields 13, the same key as Enter, so keyName gives
      // back "Enter".
      return key = Key::ascii(static_cast<std::uint8_t>(std::toupper(c) - '@')), true;
    }
  }
  if (name.size() == 3 && name.front() == '\'' && name.back() == '\'') {
    return key = Key::ascii(static_cast<std::uint8_t>(name[1])), true;
  }
  if (name.size() > 1 && name[0] == '#') {
    int v = 0;
    for (std::size_t i = 1; i < name.size(); ++i) {
      if (!std::isdigit(static_cast<unsigned char>(name[i]))) return false;
      v = v * 10 + (name[i] - '0');
      // Tested after each digit, so a long number is refused before v can overflow.
      if (v > 255) return false;
    }
    return key = Key::ascii(static_cast<std::uint8_t>(v)), true;
  }
  // Reads back keyName's fallback form; "0,59" is accepted as well and gives the same key as "F1".
  if (name.size() > 2 && name.compare(0, 2, "0,") == 0) {
    int v = 0;
    for (std::size_t i = 2; i < name.size(); ++i) {
      if (!std::isdigit(static_cast<unsigned char>(name[i]))) return false;
      v = v * 10 + (name[i] - '0');
      if (v > 255) return false;
    }
    return key = Key::extended(static_cast<std::uint8_t>(v)), true;
  }
  return false;
}

}  // namespace platform
