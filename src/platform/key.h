// A key as DOS reports it: an ordinary byte, or 0 followed by a scan code for the extended
// keys (F1 = 0,59; Alt-A = 0,30; Ctrl-F1 = 0,94; Ctrl-Left = 0,115 ...).
#pragma once

#include <cstdint>
#include <string>

namespace platform {

struct Key {
  std::uint8_t ch = 0;    // the character, or 0 for an extended key
  std::uint8_t scan = 0;  // the scan code of an extended key

  static constexpr Key ascii(std::uint8_t c) { return Key{c, 0}; }
  static constexpr Key extended(std::uint8_t s) { return Key{0, s}; }

  bool isExtended() const { return ch == 0; }
  // The key as the programs' key reader sees it: one byte, or the two bytes 0 and the scan code.
  std::string text() const {
    return isExtended() ? std::string{'\0', static_cast<char>(scan)}
                        : std::string(1, static_cast<char>(ch));
  }
  bool operator==(const Key&) const = default;
};

// The control characters the programs read as keys: one byte each, never extended.
namespace ctrl {
constexpr std::uint8_t kBackspace = 8, kTab = 9, kEnter = 13, kEsc = 27;
}  // namespace ctrl

// Scan codes of the extended keys the programs use.
namespace scan {
constexpr std::uint8_t kF1 = 59;       // F1..F10 = 59..68
constexpr std::uint8_t kHome = 71, kUp = 72, kPgUp = 73, kLeft = 75, kRight = 77, kEnd = 79,
                       kDown = 80, kPgDn = 81, kIns = 82, kDel = 83;
constexpr std::uint8_t kShiftF1 = 84;  // Shift-F1..F10 = 84..93
constexpr std::uint8_t kCtrlF1 = 94;   // Ctrl-F1..F10 = 94..103
constexpr std::uint8_t kAltF1 = 104;   // Alt-F1..F10 = 104..113
constexpr std::uint8_t kCtrlLeft = 115, kCtrlRight = 116, kCtrlEnd = 117, kCtrlPgDn = 118,
                       kCtrlHome = 119, kCtrlPgUp = 132;
constexpr std::uint8_t kAlt1 = 120;    // Alt-1..Alt-9, Alt-0 = 120..129
constexpr std::uint8_t kAltMinus = 130, kAltEquals = 131;
constexpr std::uint8_t kShiftTab = 15;
constexpr std::uint8_t kF11 = 133, kF12 = 134;
constexpr std::uint8_t kAltU = 22;     // undo in a field
// The scan code of Alt with a letter: the PC keyboard's row order, QWERTY.
std::uint8_t altLetter(char letter);  // 0 for a character that has no Alt code
}  // namespace scan

// A readable name for a key ("Alt-A", "F1", "Ctrl-Left", "Enter", "'a'"), and back again.
// The key viewer and the test key scripts share these names.
std::string keyName(Key key);
bool keyFromName(const std::string& name, Key& key);

}  // namespace platform
