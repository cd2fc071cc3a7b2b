// The escape grammar of PCL as a state machine over single bytes.
#include "platform/pcl/pcl_parser.h"

#include <algorithm>

namespace pcl {

namespace {

// Turns bytes into handler calls one at a time, keeping the whole state of an open escape in
// members, so a chunk may end anywhere, even inside a number or a data block. feed() passes bytes
// to step(), which moves from Text through Escape and Group to Value. endCommand() hands over the
// finished command and picks what follows: text, another value or binary data, which feed()
// consumes by count.
constexpr std::uint8_t kEsc = 27;

bool isParameterChar(std::uint8_t b) { return b >= '!' && b <= '/'; }
bool isGroupOrCombining(std::uint8_t b) { return b >= '`' && b <= '~'; }
bool isTerminator(std::uint8_t b) { return b >= '@' && b <= '^'; }
bool isTwoCharacter(std::uint8_t b) { return b >= '0' && b <= '~'; }
bool isDigit(std::uint8_t b) { return b >= '0' && b <= '9'; }

// A command whose value counts the bytes of binary data that follow it.
bool carriesData(const Command& c) {
  if (c.letter == 'W') return true;
  return c.parameter == '&' && c.group == 'p' && c.letter == 'X';
}

}  // namespace

void Parser::feed(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    if (state_ == State::Data) {
      // Skipped (or handed on) in one go: a data block never holds commands.
      const std::size_t take =
          static_cast<std::size_t>(std::min<std::uint64_t>(dataLeft_, bytes.size() - i));
      if (dataTransparent_) {
        for (std::size_t k = 0; k < take; ++k) {
          handler_.transparent(static_cast<std::uint8_t>(bytes[i + k]));
        }
      }
      i += take;
      dataLeft_ -= take;
      if (dataLeft_ == 0) {
        state_ = dataThenValue_ ? State::Value : State::Text;
        if (dataThenValue_) startValue();
      }
      continue;
    }
    step(static_cast<std::uint8_t>(bytes[i]));
    ++i;
  }
}

void Parser::finish() {
  state_ = State::Text;
  dataLeft_ = 0;
}

void Parser::startValue() {
  cmd_.value = 0;
  cmd_.hasValue = false;
  cmd_.signedValue = false;
  negative_ = false;
  anyCharacter_ = false;
  fractionScale_ = 0;
}

void Parser::endCommand(std::uint8_t letter) {
  const bool last = isTerminator(letter);
  // A combining character lies 32 above its terminator, so 'l' (108) becomes 'L' (76) and handlers
  // need to know one spelling only.
  cmd_.letter = static_cast<char>(last ? letter : letter - ('`' - '@'));
  if (negative_) cmd_.value = -cmd_.value;
  handler_.command(cmd_);
  // Only a positive count opens a data block, which also keeps the cast to unsigned defined. A
  // count of 0.5 is cut to 0, and feed() then leaves Data on its next pass without consuming a
  // byte.
  if (carriesData(cmd_) && cmd_.value > 0) {
    dataLeft_ = static_cast<std::uint64_t>(cmd_.value);
    dataTransparent_ = cmd_.letter == 'X';
    dataThenValue_ = !last;
    state_ = State::Data;
    return;
  }
  if (last) {
    state_ = State::Text;
  } else {
    startValue();
  }
}

void Parser::step(std::uint8_t b) {
  switch (state_) {
    case State::Text:
      if (b == kEsc) {
        state_ = State::Escape;
      } else {
        handler_.byte(b);
      }
      return;
    case State::Escape:
      if (isParameterChar(b)) {
        cmd_ = Command{};
        cmd_.parameter = static_cast<char>(b);
        state_ = State::Group;
        return;
      }
      state_ = State::Text;
      if (isTwoCharacter(b)) {
        handler_.twoCharacter(static_cast<char>(b));
      } else {
        // The state is already Text, so this recurses once at most; a second ESC here opens a new
        // escape.
        step(b);  // not an escape after all: the ESC is dropped, the byte read again
      }
      return;
    case State::Group:
      state_ = State::Value;
      startValue();
      if (isGroupOrCombining(b)) {
        cmd_.group = static_cast<char>(b);
        return;
      }
      // Without a group, as in ESC ( 8 U, this byte already belongs to the value, so it is read
      // again in the Value state.
      step(b);
      return;
    case State::Value:
      if ((b == '+' || b == '-') && !anyCharacter_) {
        negative_ = b == '-';
        cmd_.signedValue = true;
        anyCharacter_ = true;
        return;
      }
      if (isDigit(b)) {
        anyCharacter_ = true;
        cmd_.hasValue = true;
        const double digit = b - '0';
        if (fractionScale_ > 0) {
          // For 2.75 the scale goes from 1 to 0.1 and adds 0.7, then to 0.01 and adds 0.05.
          fractionScale_ /= 10;
          cmd_.value += digit * fractionScale_;
        } else {
          cmd_.value = std::min(kMaxValue, cmd_.value * 10 + digit);
        }
        return;
      }
      if (b == '.' && fractionScale_ == 0) {
        anyCharacter_ = true;
        fractionScale_ = 1;
        return;
      }
      if (isGroupOrCombining(b) || isTerminator(b)) {
        endCommand(b);
        return;
      }
      // Not part of an escape: the escape ends here and the byte is ordinary input.
      state_ = State::Text;
      step(b);
      return;
    case State::Data: return;  // handled in feed()
  }
}

}  // namespace pcl
