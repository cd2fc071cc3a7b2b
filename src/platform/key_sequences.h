// The escape-sequence grammar of the keyboard decoder: what follows ESC [ (CSI) or ESC O (SS3)
// in the terminals the programs meet (xterm and its descendants, tmux, rxvt, the Linux console),
// read as a key with its modifiers, and that key as the PC's DOS code.
//
// The grammar is the terminal's, not a list of strings: CSI is parameter bytes 0x30-0x3F, then
// intermediate bytes 0x20-0x2F, then one final byte 0x40-0x7E; SS3 the same with a short body.
// Any sequence that keeps to it is consumed whole up to its final byte, known or not, so an
// unknown key never reaches the programs as typed characters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/key.h"

namespace platform::keyseq {

// Modifier bits as the terminals number them (their parameter m is 1 + these bits).
namespace mod {
inline constexpr unsigned kShift = 1, kAlt = 2, kCtrl = 4;
}

enum class Base : std::uint8_t {
  kNothing,  // a sequence to swallow: unknown, or a key the PC has no code for (keypad 5)
  kUp, kDown, kRight, kLeft, kHome, kEnd, kPgUp, kPgDn, kIns, kDel,
  kFunction,  // F1..F12 in `number`
  kShiftTab,
  kChar,          // a keypad key in application mode: the character in `ch`
  kCursorReport,  // the terminal's answer to a cursor position request: `number`, `column`
};

struct SeqKey {
  Base base = Base::kNothing;
  int number = 0;          // the F-key number; the row of a cursor report
  int column = 0;          // the column of a cursor report
  std::uint8_t ch = 0;     // the character of a kChar key
  unsigned mods = 0;       // mod:: bits
  bool modsGiven = false;  // the sequence itself carried the modifier state
};

enum class Status : std::uint8_t {
  kNeedMore,  // a proper beginning of a sequence: more bytes must come
  kDone,      // a whole sequence of `used` bytes
  kBroken,    // the byte at `used` cannot continue a sequence: the `used` bytes before it are
              // a broken sequence, and that byte starts afresh
};

struct SeqResult {
  Status status = Status::kNeedMore;
  std::size_t used = 0;
  SeqKey key;
};

// `s` starts with the introducer ('[' for CSI, 'O' for SS3), the ESC already taken off.
// `cursorReportExpected`: CSI row;col R is the answer to a request rather than Ctrl-F3.
SeqResult parseSequence(std::string_view s, bool cursorReportExpected);

// The DOS code of a decoded key; none for kNothing and kCursorReport. Several modifiers at once
// choose as the PC's keyboard handler did: Alt before Ctrl before Shift, the first that gives the
// key a code of its own; a modifier the PC has no code for leaves the plain key.
std::optional<Key> dosKey(const SeqKey& key);

}  // namespace platform::keyseq
