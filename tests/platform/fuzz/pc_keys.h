// The keys a PC keyboard gives: what the keyboard decoder may hand the programs, whatever a
// terminal sends.
#pragma once

#include <set>

#include "platform/key.h"

namespace platform::fuzz {

// The scan codes of the extended keys.
inline const std::set<int>& pcScanCodes() {
  static const std::set<int> codes = [] {
    std::set<int> s{15, 71, 72, 73, 75, 77, 79, 80, 81, 82, 83, 115, 116, 117, 118, 119, 132, 133, 134};
    for (int c = 16; c <= 25; ++c) s.insert(c);  // Alt-Q .. Alt-P
    for (int c = 30; c <= 38; ++c) s.insert(c);  // Alt-A .. Alt-L
    for (int c = 44; c <= 50; ++c) s.insert(c);  // Alt-Z .. Alt-M
    for (int c = 59; c <= 68; ++c) s.insert(c);  // F1 .. F10
    for (int c = 84; c <= 113; ++c) s.insert(c);  // Shift-, Ctrl-, Alt-F1 .. F10
    for (int c = 120; c <= 131; ++c) s.insert(c);  // Alt-1 .. Alt-0, Alt-minus, Alt-=
    return s;
  }();
  return codes;
}

// A key the PC has: an extended key of pcScanCodes, or a character that is not LF (Enter is
// 13) or DEL (BackSpace is 8).
inline bool isPcKey(const Key& key) {
  if (key.isExtended()) return pcScanCodes().count(key.scan) != 0;
  return key.ch != 10 && key.ch != 127;
}

}  // namespace platform::fuzz
