// The keyboard decoder: held bytes, the ESC delay, the Alt prefix, UTF-8 and the plain keys.
// The escape-sequence grammar itself is in key_sequences.cpp.
#include "platform/key_decoder.h"

#include <algorithm>

#include "platform/mouse_report.h"
#include "platform/text/cp437.h"

namespace platform {

namespace {

constexpr std::uint8_t kEscByte = ctrl::kEsc;
constexpr Key kEsc = Key::ascii(kEscByte);
using scan::kAltMinus;
using scan::kAltEquals;

bool introducesSequence(char c) { return c == '[' || c == 'O'; }

// The Alt key of a byte that follows ESC, if the PC has one.
std::optional<Key> altKey(char c) {
  if (c >= '0' && c <= '9') {
    return Key::extended(static_cast<std::uint8_t>(scan::kAlt1 + (c - '0' + 9) % 10));
  }
  if (c == '-') return Key::extended(kAltMinus);
  if (c == '=') return Key::extended(kAltEquals);
  if (const std::uint8_t s = scan::altLetter(c); s != 0) return Key::extended(s);
  return std::nullopt;
}

}  // namespace

KeyDecoder::KeyDecoder(int escDelayMs) : escDelayMs_(std::max(1, escDelayMs)) {}

void KeyDecoder::feed(std::uint8_t byte, std::int64_t nowMs) {
  tick(nowMs);
  if (skipping_) {
    if (byte >= 0x20 && byte <= 0x3F) {
      lastByteMs_ = nowMs;
      return;
    }
    skipping_ = false;
    if (byte >= 0x40 && byte <= 0x7E) return;  // the final byte of the over-long sequence
  }
  held_.push_back(static_cast<char>(byte));
  lastByteMs_ = nowMs;
  drain(false);
  if (held_.size() > kMaxHeld) {
    held_.clear();
    skipping_ = true;
  }
}

void KeyDecoder::feed(std::string_view bytes, std::int64_t nowMs) {
  for (const char c : bytes) feed(static_cast<std::uint8_t>(c), nowMs);
}

void KeyDecoder::tick(std::int64_t nowMs) {
  if ((held_.empty() && !skipping_) || !delayPassed(nowMs)) return;
  skipping_ = false;
  drain(true);
}

std::optional<Key> KeyDecoder::next() {
  while (!keys_.empty()) {
    const InputEvent event = keys_.front();
    keys_.pop_front();
    if (const Key* key = std::get_if<Key>(&event)) return *key;
  }
  return std::nullopt;
}

std::optional<InputEvent> KeyDecoder::nextEvent() {
  if (keys_.empty()) return std::nullopt;
  const InputEvent event = keys_.front();
  keys_.pop_front();
  return event;
}

bool KeyDecoder::waiting() const { return !held_.empty() || skipping_; }

bool KeyDecoder::addSequence(std::string bytes, Key key) {
  if (bytes.size() < 2 || bytes.size() > kMaxHeld || bytes.front() != '\x1b') return false;
  for (auto& [known, knownKey] : extras_) {
    if (known == bytes) return knownKey = key, true;
  }
  extras_.emplace_back(std::move(bytes), key);
  return true;
}

std::optional<KeyDecoder::CursorPosition> KeyDecoder::cursorReport() {
  return std::exchange(report_, std::nullopt);
}

bool KeyDecoder::delayPassed(std::int64_t nowMs) const {
  if (nowMs < lastByteMs_) return false;  // a clock that went back: wait for more time
  // Unsigned, so that clock values far apart cannot overflow.
  const std::uint64_t elapsed =
      static_cast<std::uint64_t>(nowMs) - static_cast<std::uint64_t>(lastByteMs_);
  return elapsed >= static_cast<std::uint64_t>(escDelayMs_);
}

void KeyDecoder::drain(bool timedOut) {
  while (!held_.empty()) {
    const Step step = decodeOne(held_, timedOut);
    if (step.needMore) return;
    held_.erase(0, std::clamp<std::size_t>(step.used, 1, held_.size()));
    if (step.key) keys_.emplace_back(*step.key);
    if (step.mouse) keys_.emplace_back(*step.mouse);
  }
}

KeyDecoder::Step KeyDecoder::decodeOne(std::string_view s, bool timedOut) {
  const auto first = static_cast<std::uint8_t>(s.front());
  if (first == kEscByte) return decodeEscape(s, timedOut);
  if (first >= 0x80 && metaHighBytes_) {
    return Step{false, 1, altKey(static_cast<char>(first & 0x7F)), true};
  }
  if (first >= 0x80) return decodeUtf8(s, timedOut);
  return Step{false, 1, plainKey(first)};
}

// Extra sequences only add to the grammar: where the grammar gives a key, that key stands (so the
// console's live modifiers and the ESC prefix still apply to it); the extras count where the
// grammar would swallow or drop the bytes. While the grammar waits for the rest of a sequence no
// extra may claim its beginning (an extra "ESC [" would turn every arrow into that key and a
// letter).
KeyDecoder::Step KeyDecoder::decodeEscape(std::string_view s, bool timedOut) {
  const Step grammar = decodeGrammar(s, timedOut);
  if (grammar.known || grammar.needMore || extras_.empty()) return grammar;
  if (auto extra = matchExtra(s, timedOut)) return *extra;
  return grammar;
}

KeyDecoder::Step KeyDecoder::decodeGrammar(std::string_view s, bool timedOut) {
  const Step waitOrEsc = timedOut ? Step{false, 1, kEsc, true} : Step{true, 0, std::nullopt};
  if (s.size() == 1) return waitOrEsc;
  const char second = s[1];
  if (second == '[' && s.size() >= 3 && s[2] == '<') return decodeMouse(s, timedOut);
  if (introducesSequence(second)) {
    const keyseq::SeqResult r = keyseq::parseSequence(s.substr(1), reportExpected_);
    if (r.status == keyseq::Status::kNeedMore && !timedOut) return Step{true, 0, std::nullopt};
    if (r.status == keyseq::Status::kDone) return sequenceStep(r.used + 1, r.key, false);
    // Broken, or unfinished when the delay is over: dropped. ESC O with nothing after it was
    // the Alt key of O.
    const std::size_t used = r.status == keyseq::Status::kBroken ? r.used + 1 : s.size();
    if (used == 2 && second == 'O') return Step{false, 2, altKey('O'), true};
    return Step{false, used, std::nullopt};
  }
  if (second == static_cast<char>(kEscByte)) {
    if (s.size() == 2) return waitOrEsc;
    if (introducesSequence(s[2])) {
      const keyseq::SeqResult r = keyseq::parseSequence(s.substr(2), reportExpected_);
      if (r.status == keyseq::Status::kNeedMore && !timedOut) return Step{true, 0, std::nullopt};
      if (r.status == keyseq::Status::kDone && r.key.base != keyseq::Base::kCursorReport) {
        return sequenceStep(r.used + 2, r.key, true);
      }
    }
    return Step{false, 1, kEsc, true};  // the second ESC starts afresh
  }
  if (auto alt = altKey(second)) return Step{false, 2, alt, true};
  return Step{false, 1, std::nullopt};  // Alt with a key the PC gives no Alt code: the key alone
}

KeyDecoder::Step KeyDecoder::sequenceStep(std::size_t used, const keyseq::SeqKey& key, bool alt) {
  if (key.base == keyseq::Base::kCursorReport) {
    report_ = CursorPosition{key.number, key.column};
    reportExpected_ = false;
    return Step{false, used, std::nullopt, true};
  }
  const std::optional<Key> dos = sequenceKey(key, alt);
  return Step{false, used, dos, dos.has_value()};
}

std::optional<Key> KeyDecoder::sequenceKey(keyseq::SeqKey key, bool alt) const {
  using keyseq::Base;
  if (!key.modsGiven) {
    // The console's Shift-F1 and Shift-F2 send its F11 and F12.
    const bool liveShift = (liveBits_ & kLiveShift) != 0;
    if (liveShift && key.base == Base::kFunction && key.number > 10 && key.mods == 0) {
      key.number -= 10;
    }
    if (liveShift) key.mods |= keyseq::mod::kShift;
    if ((liveBits_ & kLiveCtrl) != 0) key.mods |= keyseq::mod::kCtrl;
    if ((liveBits_ & (kLiveAlt | kLiveAltGr)) != 0) key.mods |= keyseq::mod::kAlt;
  }
  if (alt) key.mods |= keyseq::mod::kAlt;
  return keyseq::dosKey(key);
}

KeyDecoder::Step KeyDecoder::decodeMouse(std::string_view s, bool timedOut) const {
  const MouseReport r = parseMouseReport(s.substr(3));
  if (r.status == MouseReport::Status::kNeedMore) {
    return timedOut ? Step{false, s.size(), std::nullopt} : Step{true, 0, std::nullopt};
  }
  Step step{false, r.used + 3, std::nullopt};
  step.mouse = r.event;
  step.known = r.status == MouseReport::Status::kDone;
  return step;
}

KeyDecoder::Step KeyDecoder::decodeUtf8(std::string_view s, bool timedOut) const {
  const auto lead = static_cast<std::uint8_t>(s.front());
  std::size_t length = 0;
  char32_t cp = 0;
  // The range of the second byte excludes overlong forms, surrogates and values past U+10FFFF.
  std::uint8_t low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, cp = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, cp = lead & 0x0Fu;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, cp = lead & 0x07u;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return Step{false, 1, std::nullopt};  // a stray continuation byte or an impossible lead
  }
  for (std::size_t i = 1; i < length; ++i) {
    if (i >= s.size()) {
      return timedOut ? Step{false, s.size(), std::nullopt} : Step{true, 0, std::nullopt};
    }
    const auto c = static_cast<std::uint8_t>(s[i]);
    if (c < (i == 1 ? low : 0x80) || c > (i == 1 ? high : 0xBF)) {
      return Step{false, i, std::nullopt};
    }
    cp = (cp << 6) | (c & 0x3Fu);
  }
  const int code = unicodeToCp437(cp);
  if (code < 32 || code == 127) return Step{false, length, std::nullopt};
  return Step{false, length, Key::ascii(static_cast<std::uint8_t>(code))};
}

std::optional<KeyDecoder::Step> KeyDecoder::matchExtra(std::string_view s, bool timedOut) const {
  bool prefix = false;
  for (const auto& [bytes, key] : extras_) {
    if (s.starts_with(bytes)) return Step{false, bytes.size(), key, true};
    if (!timedOut && std::string_view(bytes).starts_with(s)) prefix = true;
  }
  if (prefix) return Step{true, 0, std::nullopt};
  return std::nullopt;
}

std::optional<Key> KeyDecoder::plainKey(std::uint8_t byte) const {
  switch (byte) {
    case 0: return std::nullopt;
    case '\n': case ctrl::kEnter: return Key::ascii(ctrl::kEnter);
    case ctrl::kBackspace: case 127: return Key::ascii(ctrl::kBackspace);
    case ctrl::kTab:
      if ((liveBits_ & kLiveShift) != 0) return Key::extended(scan::kShiftTab);
      return Key::ascii(ctrl::kTab);
    default: return Key::ascii(byte);
  }
}

}  // namespace platform
