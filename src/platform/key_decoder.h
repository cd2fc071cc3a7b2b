// The keyboard decoder: the bytes a terminal sends, in; the PC's DOS key codes, out.
//
// It does no I/O. The terminal backend feeds it each byte with the time it arrived and tells it
// when time passes, so that every case (Alt as an ESC prefix, the Esc key after the delay, broken
// and unknown sequences, UTF-8) is a table test.
//
// Rules, in the order a byte meets them:
//  - ESC [ and ESC O start an escape sequence (see key_sequences.h for the grammar); a sequence
//    the decoder has no key for is swallowed whole, never typed.
//  - ESC followed within the delay by a letter, a digit, '-' or '=' is Alt with that key
//    (Alt-A, Alt-1, Alt-minus, Alt-=); ESC followed by a whole escape sequence is Alt plus the
//    key of the sequence (ESC ESC [ 11 ~ is Alt-F1). ESC before any other byte adds nothing: the
//    byte is taken on its own.
//  - ESC ESC not followed by a sequence: the first ESC is the Esc key and the second starts
//    afresh (so ESC ESC a is Esc, Alt-A; ESC ESC alone is Esc, Esc once the delay is over).
//  - A lone ESC is the Esc key once the delay has passed. ESC O left alone is Alt-O.
//  - The delay is counted from the last byte held, and it is inclusive: a byte that arrives
//    escDelayMs or more after the previous one no longer belongs to its sequence (with the default
//    25 ms, ESC then 'a' 24 ms later is Alt-A; 25 ms later it is Esc, 'a').
//  - An unfinished sequence that gets no byte within the delay is dropped; so is one that grows
//    past kMaxHeld bytes, whose remaining parameter bytes are then skipped up to its final byte.
//  - Bytes 0x80 and above are UTF-8; a character is given as its code page 437 code, and one with
//    no code (or whose code is one of the PC's control glyphs 1-31, 127, which would act as a
//    control key) is dropped. A broken UTF-8 byte is dropped alone; the byte that broke it is
//    decoded on its own.
//  - ESC [ < starts an SGR mouse report (mouse_report.h): it becomes a mouse event, kept in
//    order with the keys, and taken by nextEvent() only: next() passes over it, so a reader of
//    keys never sees the mouse.
//  - With 8-bit meta (setMetaHighBytes: a terminal in the C locale that sends Alt as the high
//    bit and did not take the meta mode) a byte 0x80 and above is Alt with the key of its low
//    seven bits (0xE2 is Alt-B), never UTF-8.
//  - Enter is CR or LF (13); BackSpace is DEL or BS (8); NUL (Ctrl-Space) is dropped; other
//    control codes are themselves.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/key.h"
#include "platform/key_sequences.h"
#include "platform/mouse.h"

namespace platform {

class KeyDecoder {
 public:
  // The Linux console's modifier state as ioctl(TIOCLINUX, 6) reports it.
  static constexpr unsigned kLiveShift = 1, kLiveAltGr = 2, kLiveCtrl = 4, kLiveAlt = 8;
  // The longest sequence held; longer ones are garbage.
  static constexpr std::size_t kMaxHeld = 32;

  struct CursorPosition {
    int row = 0;
    int column = 0;
    bool operator==(const CursorPosition&) const = default;
  };

  // A delay below 1 ms is taken as 1 ms: the bytes of one read arrive at the same moment and
  // must still make one key.
  explicit KeyDecoder(int escDelayMs = 25);

  // One input byte at time nowMs (milliseconds on any steady clock).
  void feed(std::uint8_t byte, std::int64_t nowMs);
  // The bytes of one read, all at time nowMs.
  void feed(std::string_view bytes, std::int64_t nowMs);
  // Time passes: held bytes that got no further byte within the delay are settled (a lone ESC
  // becomes the Esc key, an unfinished sequence is dropped).
  void tick(std::int64_t nowMs);

  // The decoded keys, in order; mouse events before the key are passed over.
  std::optional<Key> next();
  // The decoded keys and mouse events, in order.
  std::optional<InputEvent> nextEvent();
  // Bytes are held that need more input or the delay to pass: the backend then reads with a
  // timeout of escDelayMs() and calls tick() when it expires.
  bool waiting() const;
  int escDelayMs() const { return escDelayMs_; }
  // How many bytes are held now (never more than kMaxHeld).
  std::size_t heldBytes() const { return held_.size(); }

  // An extra sequence, for instance a terminfo key string. It adds to the grammar and overrides
  // nothing: it counts only where the grammar gives no key. It must start with ESC and be 2 to
  // kMaxHeld bytes long; false (and nothing added) otherwise.
  bool addSequence(std::string bytes, Key key);
  // The Linux console sends F-keys, arrows and the editing keys without modifiers; the backend
  // reads the modifier state (kLive* bits) just before it feeds bytes, and the decoder adds it to
  // every key whose sequence carried none (and makes Tab Shift-Tab while Shift is down).
  void setLiveModifiers(unsigned bits) { liveBits_ = bits; }
  // The backend asked the terminal for the cursor position: the next CSI row;col R is the answer
  // (kept for cursorReport()) instead of Ctrl-F3. One question, one answer: the expectation ends
  // when the answer comes.
  void expectCursorReport(bool expected) { reportExpected_ = expected; }
  // Bytes 0x80 and above are Alt with a key (see the rules above), not UTF-8.
  void setMetaHighBytes(bool on) { metaHighBytes_ = on; }
  // The last cursor report, taken out.
  std::optional<CursorPosition> cursorReport();

 private:
  struct Step {
    Step(bool more = false, std::size_t n = 0, std::optional<Key> k = std::nullopt,
         bool meant = false)
        : needMore(more), used(n), key(k), known(meant) {}
    bool needMore = false;
    std::size_t used = 0;
    std::optional<Key> key;
    bool known = false;  // the bytes meant something: a key, Esc, a cursor report, the mouse
    std::optional<MouseEvent> mouse;
  };

  void drain(bool timedOut);
  Step decodeOne(std::string_view s, bool timedOut);
  Step decodeEscape(std::string_view s, bool timedOut);
  Step decodeGrammar(std::string_view s, bool timedOut);
  Step sequenceStep(std::size_t used, const keyseq::SeqKey& key, bool alt);
  std::optional<Key> sequenceKey(keyseq::SeqKey key, bool alt) const;
  Step decodeMouse(std::string_view s, bool timedOut) const;
  Step decodeUtf8(std::string_view s, bool timedOut) const;
  std::optional<Step> matchExtra(std::string_view s, bool timedOut) const;
  std::optional<Key> plainKey(std::uint8_t byte) const;
  bool delayPassed(std::int64_t nowMs) const;

  int escDelayMs_;
  std::string held_;
  bool skipping_ = false;  // inside an over-long sequence, up to its final byte
  std::int64_t lastByteMs_ = 0;
  std::deque<InputEvent> keys_;
  std::vector<std::pair<std::string, Key>> extras_;
  unsigned liveBits_ = 0;
  bool reportExpected_ = false;
  bool metaHighBytes_ = false;
  std::optional<CursorPosition> report_;
};

}  // namespace platform
