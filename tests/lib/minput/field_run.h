// One call of FLDINPUT on a headless machine whose screen is covered with a pattern, so that
// a test sees the returned arguments, the field and cursor at every key wait, and whether any
// cell outside the field changed.
#pragma once

#include <string>
#include <vector>

#include "lib/minput/minput.h"
#include "support/headless.h"

namespace minput::testing {

// Letters, digits, blank and the punctuation the tests type.
inline const std::string kTyping =
    " ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-.,[";

struct FieldArgs {
  std::string value{};
  std::string allowed = kTyping;
  std::string exitKeys{};
  std::string mask{};
  int length = 10;
  int key = 32;
  int colour = 0x1E;
};

// The pattern cell at a screen position: every cell different, so a stray write shows.
inline platform::Cell patternCell(int row, int col) {
  return {static_cast<std::uint8_t>('a' + (row * 7 + col) % 26),
          static_cast<std::uint8_t>((row * 3 + col) % 0x70 + 1)};
}

class FieldRun {
 public:
  // Runs FLDINPUT with the field at (row, col) and the keys of script.
  FieldRun(FieldArgs in, const std::string& script, int row = 5, int col = 11)
      : args(std::move(in)), hm_(script), row_(row), col_(col) {
    for (int r = 1; r <= platform::kScreenRows; ++r) {
      for (int c = 1; c <= platform::kScreenCols; ++c) hm_.video().put(r, c, patternCell(r, c));
    }
    hm_.video().cursor() = {row, col, true, platform::CursorShape::Underline};
    returned = hm_.run([this] {
      FLDINPUT(args.value, args.allowed, args.exitKeys, args.mask, args.length, args.key,
               args.colour);
    });
  }

  FieldArgs args;         // the arguments as FLDINPUT left them
  bool returned = false;  // false: the keys ran out first

  const std::vector<platform::Frame>& frames() const { return hm_.terminal().frames(); }
  platform::Frame screen() const { return hm_.screen(); }
  const std::vector<platform::ToneRecord>& tones() const { return hm_.terminal().tones(); }
  std::size_t keysLeft() const { return hm_.terminal().keysLeft(); }

  // The field's cells (width of them) in a frame, as code page 437 bytes.
  std::string field(const platform::Frame& f, int width) const {
    return f.row(row_, col_, std::min(platform::kScreenCols, col_ + width - 1));
  }
  std::string field(int width) const { return field(screen(), width); }
  // The field position the cursor stands on in a frame.
  int position(const platform::Frame& f) const { return f.cursor.col - col_ + 1; }
  int position(std::size_t frame) const { return position(frames().at(frame)); }

  // True when every cell but the field's width cells (and row 25 from column from25, for
  // the messages) still holds the pattern.
  bool outsideUntouched(int width, int from25 = platform::kScreenCols + 1) const {
    const platform::Frame f = screen();
    for (int r = 1; r <= platform::kScreenRows; ++r) {
      for (int c = 1; c <= platform::kScreenCols; ++c) {
        const bool inField = r == row_ && c >= col_ && c < col_ + width;
        const bool inMessage = r == 25 && c >= from25;
        if (!inField && !inMessage && !(f.at(r, c) == patternCell(r, c))) return false;
      }
    }
    return true;
  }

 private:
  mutable testsupport::HeadlessMachine hm_;  // its terminal accessor is not const
  int row_;
  int col_;
};

}  // namespace minput::testing
