// The keyboard decoder over a byte stream with timing, as a terminal backend drives it. The
// input is a script: its first byte is the Esc delay in milliseconds; then every byte is fed
// at the current time, except that 0xFF starts a command:
//   FF 00     feed the byte FF          FF 01 n   the clock moves on n ms
//   FF 02 n   the clock moves on n s    FF 03     tick() now
//   FF 04     a cursor report expected  FF 05     none expected
//   FF 06 m   live modifiers m          FF 07 n.. an extra sequence: ESC and n bytes, as F1..F10
//   FF 08 i   the clock jumps to an extreme (its minimum, -1, 0, its maximum)
// True when every rule held: never more than kMaxHeld bytes held, never more keys than bytes,
// only keys the PC has, and after the stream, once time has passed, Up and a cursor report
// still decode. Shared by the deterministic fuzz test and the libFuzzer entry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

#include "platform/fuzz/pc_keys.h"
#include "platform/key_decoder.h"

namespace platform::fuzz {

inline bool exerciseKeyStream(const std::uint8_t* data, std::size_t size) {
  using Clock = std::int64_t;
  constexpr Clock kMax = std::numeric_limits<Clock>::max();
  auto later = [&](Clock t, Clock by) { return t > kMax - by ? kMax : t + by; };
  if (size == 0) return true;
  KeyDecoder d(data[0]);
  Clock now = 1'000'000;
  std::size_t bytes = 0, keys = 0;
  bool ok = true;
  bool wentBack = false;  // a steady clock never does; then only the first rules apply
  auto take = [&] {
    if (d.heldBytes() > KeyDecoder::kMaxHeld) ok = false;
    while (const auto key = d.next()) {
      ++keys;
      if (!isPcKey(*key)) ok = false;
    }
    (void)d.cursorReport();
  };
  auto feed = [&](std::uint8_t b) {
    d.feed(b, now);
    ++bytes;
    take();
  };
  for (std::size_t i = 1; i < size && ok; ++i) {
    if (data[i] != 0xFF) {
      feed(data[i]);
      continue;
    }
    if (++i >= size) break;
    const std::uint8_t command = data[i];
    const std::uint8_t arg = i + 1 < size ? data[i + 1] : 0;
    switch (command) {
      case 0: feed(0xFF); break;
      case 1: now = later(now, arg); ++i; break;
      case 2: now = later(now, Clock{arg} * 1000); ++i; break;
      case 3: d.tick(now); take(); break;
      case 4: d.expectCursorReport(true); break;
      case 5: d.expectCursorReport(false); break;
      case 6: d.setLiveModifiers(arg & 15u); ++i; break;
      case 7: {
        const std::size_t n = std::min<std::size_t>(arg, size - std::min(size, i + 2));
        const std::string extra = "\x1b" + std::string(reinterpret_cast<const char*>(data) + i + 2, n);
        (void)d.addSequence(extra, Key::extended(static_cast<std::uint8_t>(59 + n % 10)));
        i += 1 + n;
        break;
      }
      case 8: {
        constexpr Clock kOdd[] = {std::numeric_limits<Clock>::min(), -1, 0, kMax};
        if (kOdd[arg % 4] < now) wentBack = true;
        now = kOdd[arg % 4];
        ++i;
        break;
      }
      default: break;
    }
  }
  if (!ok || keys > bytes) return false;
  // A clock at its very end cannot move on, and one that went back waits for the time it
  // had: nothing settles.
  if (wentBack || now > kMax - 100'000) return true;
  // Time passes: nothing stays held. Then Up and a cursor report still come through.
  now = later(now, 10'000);
  d.tick(now);
  take();
  if (d.waiting() || d.heldBytes() != 0) return false;
  d.setLiveModifiers(0);
  d.expectCursorReport(false);
  std::size_t before = keys;
  Key last;
  d.feed("\x1b[A", now);
  d.tick(later(now, 10'000));
  while (const auto key = d.next()) {
    ++keys;
    last = *key;
  }
  if (keys != before + 1 || last != Key::extended(scan::kUp)) return false;
  d.expectCursorReport(true);
  d.feed("\x1b[12;40R", now);
  d.tick(later(now, 20'000));
  const auto report = d.cursorReport();
  return ok && !d.next() && report && *report == KeyDecoder::CursorPosition{12, 40};
}

}  // namespace platform::fuzz
