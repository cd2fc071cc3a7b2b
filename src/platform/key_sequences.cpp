// The escape-sequence grammar of the keyboard decoder and the DOS codes of the keys it yields.
//
// Forms understood (n a number, m the modifier parameter, 1 + bits Shift 1, Alt 2, Ctrl 4):
//   CSI [1;m] A B C D H F      arrows Up Down Right Left, Home, End (m alone also: CSI 5 D)
//   CSI [1;m] P Q R S          F1-F4 (CSI row;col R is a cursor report when one was asked for)
//   CSI n [;m] ~               1/7 Home, 2 Ins, 3 Del, 4/8 End, 5 PgUp, 6 PgDn, 11-15 F1-F5,
//                              17-21 F6-F10, 23 24 F11 F12, 25 26 28 29 31-34 Shift-F3..F10
//   CSI n ^ / $ / @            rxvt: the same numbers with Ctrl / Shift / Ctrl+Shift
//   CSI a b c d                rxvt Shift-arrows        SS3 a b c d   rxvt Ctrl-arrows
//   CSI [ A..E                 the Linux console's F1-F5
//   CSI Z                      Shift-Tab                CSI E, CSI G, SS3 E   keypad 5: nothing
//   SS3 [m] A B C D H F P Q R S  as CSI (older terminals: SS3 5 P is Ctrl-F1)
//   SS3 M j..y X               the keypad in application mode: Enter * + , - . / 0-9 =
#include "platform/key_sequences.h"

#include <algorithm>
#include <array>

namespace platform::keyseq {

namespace {

constexpr std::uint8_t kModMask = mod::kShift | mod::kAlt | mod::kCtrl;
constexpr int kMaxParams = 4;
constexpr int kMaxParamValue = 9999;  // larger numbers are as unknown as 9999, and cannot overflow

struct Params {
  std::array<int, kMaxParams> value{};  // 0 where a parameter is empty (its default)
  int count = 0;
  bool plain = true;  // digits, ';' and ':' only: no private marker, no intermediate bytes
};

// Numbers separated by ';'; a ':' starts sub-parameters, which only refine a value and are
// skipped. Anything else (a private marker such as '?', an intermediate byte) makes the
// sequence one that no key sends.
Params parseParams(std::string_view body) {
  Params p;
  if (body.empty()) return p;
  int current = 0;
  bool inSub = false;
  auto push = [&] {
    if (p.count < kMaxParams) p.value[static_cast<std::size_t>(p.count)] = current;
    ++p.count;
    current = 0;
    inSub = false;
  };
  for (const char c : body) {
    if (c >= '0' && c <= '9') {
      if (!inSub) current = std::min(current * 10 + (c - '0'), kMaxParamValue);
    } else if (c == ';') {
      if (p.count >= kMaxParams) return p.plain = false, p;
      push();
    } else if (c == ':') {
      inSub = true;
    } else {
      p.plain = false;
      return p;
    }
  }
  push();
  return p;
}

void applyModifier(int m, SeqKey& key) {
  if (m < 1) return;  // empty: the terminal said nothing about modifiers
  key.modsGiven = true;
  key.mods = static_cast<unsigned>(m - 1) & kModMask;
}

SeqKey named(Base base, int number = 0) {
  SeqKey key;
  key.base = base;
  key.number = number;
  return key;
}

// The finals shared by CSI and SS3: arrows, Home, End, F1-F4.
std::optional<SeqKey> letterKey(char final) {
  switch (final) {
    case 'A': return named(Base::kUp);
    case 'B': return named(Base::kDown);
    case 'C': return named(Base::kRight);
    case 'D': return named(Base::kLeft);
    case 'H': return named(Base::kHome);
    case 'F': return named(Base::kEnd);
    case 'P': return named(Base::kFunction, 1);
    case 'Q': return named(Base::kFunction, 2);
    case 'R': return named(Base::kFunction, 3);
    case 'S': return named(Base::kFunction, 4);
    default: return std::nullopt;
  }
}

// rxvt's a b c d: the arrows Up Down Right Left with a modifier.
std::optional<SeqKey> rxvtArrow(char final, unsigned mods) {
  if (final < 'a' || final > 'd') return std::nullopt;
  constexpr Base kArrows[] = {Base::kUp, Base::kDown, Base::kRight, Base::kLeft};
  SeqKey key = named(kArrows[final - 'a']);
  key.mods = mods;
  key.modsGiven = true;
  return key;
}

// The vt220 numbers of CSI n ~. F13-F20 (25 26 28 29 31-34) are what rxvt and the Linux
// console send for Shift-F3..Shift-F10.
SeqKey numberedKey(int n) {
  switch (n) {
    case 1: case 7: return named(Base::kHome);
    case 2: return named(Base::kIns);
    case 3: return named(Base::kDel);
    case 4: case 8: return named(Base::kEnd);
    case 5: return named(Base::kPgUp);
    case 6: return named(Base::kPgDn);
    case 23: return named(Base::kFunction, 11);
    case 24: return named(Base::kFunction, 12);
    default: break;
  }
  if (n >= 11 && n <= 15) return named(Base::kFunction, n - 10);
  if (n >= 17 && n <= 21) return named(Base::kFunction, n - 11);
  constexpr std::array<int, 8> kShifted{25, 26, 28, 29, 31, 32, 33, 34};
  for (std::size_t i = 0; i < kShifted.size(); ++i) {
    if (kShifted[i] == n) {
      SeqKey key = named(Base::kFunction, static_cast<int>(i) + 3);
      key.mods = mod::kShift;
      return key;
    }
  }
  return SeqKey{};
}

// The modifier of a letter final: the second parameter (CSI 1;5 D), or the only one (CSI 5 D,
// SS3 5 P). More than two parameters: no key sends that.
bool letterModifier(const Params& p, SeqKey& key) {
  if (p.count > 2) return false;
  applyModifier(p.count == 2 ? p.value[1] : p.value[0], key);
  return true;
}

SeqKey csiKey(std::string_view body, char final, bool cursorReportExpected) {
  const Params p = parseParams(body);
  if (!p.plain) return SeqKey{};
  if (final == 'R' && cursorReportExpected && p.count == 2) {
    SeqKey report = named(Base::kCursorReport, p.value[0]);
    report.column = p.value[1];
    return report;
  }
  if (auto key = letterKey(final)) return letterModifier(p, *key) ? *key : SeqKey{};
  if (auto key = rxvtArrow(final, mod::kShift)) return p.count == 0 ? *key : SeqKey{};
  switch (final) {
    case 'Z': return p.count == 0 ? named(Base::kShiftTab) : SeqKey{};
    case '~': {
      if (p.count == 0 || p.count > 2) return SeqKey{};
      SeqKey key = numberedKey(p.value[0]);
      if (p.count == 2) {
        const unsigned implied = key.mods;
        applyModifier(p.value[1], key);
        key.mods |= implied;
      }
      return key;
    }
    case '^': case '$': case '@': {
      if (p.count != 1) return SeqKey{};
      SeqKey key = numberedKey(p.value[0]);
      key.mods |= final == '^' ? mod::kCtrl : final == '$' ? mod::kShift : mod::kCtrl | mod::kShift;
      key.modsGiven = true;
      return key;
    }
    default: return SeqKey{};  // E and G (keypad 5) and every final no key uses
  }
}

SeqKey ss3Key(std::string_view body, char final) {
  const Params p = parseParams(body);
  if (!p.plain) return SeqKey{};
  if (auto key = letterKey(final)) return letterModifier(p, *key) ? *key : SeqKey{};
  if (auto key = rxvtArrow(final, mod::kCtrl)) return p.count == 0 ? *key : SeqKey{};
  constexpr std::string_view kKeypad = "*+,-./0123456789";  // SS3 j .. SS3 y
  SeqKey key = named(Base::kChar);
  if (final == 'M') key.ch = 13;
  else if (final == 'X') key.ch = '=';
  else if (final >= 'j' && final <= 'y') key.ch = static_cast<std::uint8_t>(kKeypad[final - 'j']);
  else return SeqKey{};  // E (keypad 5) and every final no key uses
  return key;
}

bool isFinal(unsigned char c) { return c >= 0x40 && c <= 0x7E; }
bool isParamOrIntermediate(unsigned char c) { return c >= 0x20 && c <= 0x3F; }
bool allDigits(std::string_view s) {
  if (s.empty()) return false;
  for (const char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

}  // namespace

SeqResult parseSequence(std::string_view s, bool cursorReportExpected) {
  const bool csi = s.front() == '[';
  if (s.size() < 2) return {};
  // The Linux console's F1-F5: CSI [ A .. CSI [ E.
  if (csi && s[1] == '[') {
    if (s.size() < 3) return {};
    const auto c = static_cast<unsigned char>(s[2]);
    if (c < 0x20 || c > 0x7E) return {Status::kBroken, 2, {}};
    SeqKey key;
    if (c >= 'A' && c <= 'E') key = named(Base::kFunction, c - 'A' + 1);
    return {Status::kDone, 3, key};
  }
  std::size_t i = 1;
  for (; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (isFinal(c)) break;
    // rxvt's Shift suffix '$' is an intermediate byte by the grammar; after a bare number it
    // ends the key.
    if (csi && c == '$' && allDigits(s.substr(1, i - 1))) break;
    if (!isParamOrIntermediate(c)) return {Status::kBroken, i, {}};
  }
  if (i == s.size()) return {};
  const std::string_view body = s.substr(1, i - 1);
  const char final = s[i];
  return {Status::kDone, i + 1, csi ? csiKey(body, final, cursorReportExpected) : ss3Key(body, final)};
}

std::optional<Key> dosKey(const SeqKey& key) {
  const bool ctrl = (key.mods & mod::kCtrl) != 0;
  auto pick = [ctrl](std::uint8_t plain, std::uint8_t withCtrl) {
    return Key::extended(ctrl ? withCtrl : plain);
  };
  switch (key.base) {
    case Base::kNothing:
    case Base::kCursorReport: return std::nullopt;
    case Base::kChar: return Key::ascii(key.ch);
    case Base::kShiftTab: return Key::extended(scan::kShiftTab);
    case Base::kUp: return Key::extended(scan::kUp);
    case Base::kDown: return Key::extended(scan::kDown);
    case Base::kIns: return Key::extended(scan::kIns);
    case Base::kDel: return Key::extended(scan::kDel);
    case Base::kLeft: return pick(scan::kLeft, scan::kCtrlLeft);
    case Base::kRight: return pick(scan::kRight, scan::kCtrlRight);
    case Base::kHome: return pick(scan::kHome, scan::kCtrlHome);
    case Base::kEnd: return pick(scan::kEnd, scan::kCtrlEnd);
    case Base::kPgUp: return pick(scan::kPgUp, scan::kCtrlPgUp);
    case Base::kPgDn: return pick(scan::kPgDn, scan::kCtrlPgDn);
    case Base::kFunction: break;
  }
  if (key.number == 11) return Key::extended(scan::kF11);
  if (key.number == 12) return Key::extended(scan::kF12);
  if (key.number < 1 || key.number > 10) return std::nullopt;
  std::uint8_t first = scan::kF1;
  if ((key.mods & mod::kAlt) != 0) first = scan::kAltF1;
  else if (ctrl) first = scan::kCtrlF1;
  else if ((key.mods & mod::kShift) != 0) first = scan::kShiftF1;
  return Key::extended(static_cast<std::uint8_t>(first + key.number - 1));
}

}  // namespace platform::keyseq
