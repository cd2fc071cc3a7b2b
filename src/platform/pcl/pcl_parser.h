// The PCL byte grammar, as a LaserJet reads its input: text and control bytes, two-character
// escapes (ESC followed by one byte from '0' to '~'), and parameterised escapes
//
//   ESC  p  [g]  value l  value l ... value L
//
// with p the parameter character ('!' to '/'), g an optional group character ('`' to '~'),
// each value an optional sign, digits and an optional fraction, each l a lower-case parameter
// character ('`' to '~') that combines the next command into the same escape, and L the
// upper-case terminator ('@' to '^'). A command whose letter is W (and the transparent print
// data ESC &p#X) is followed by that many bytes of binary data, which are skipped (or, for
// transparent data, handed on as text) so that a command the interpreter does not know can
// never make it read data as commands.
//
// The parser is a pure object fed bytes in chunks of any size; it calls its handler once per
// event. A malformed escape ends where it went wrong and the offending byte is read again as
// ordinary input; an escape still open when the job ends is dropped (finish()).
#pragma once

#include <cstdint>
#include <string_view>

namespace pcl {

struct Command {
  char parameter = 0;  // '!'..'/', e.g. '&', '*', '('
  char group = 0;      // '`'..'~', or 0 when the escape has none (ESC ( 8U)
  char letter = 0;     // the parameter character, always upper case here ('O', 'P', 'X' ...)
  double value = 0;    // the value, 0 when none was given
  bool hasValue = false;
  bool signedValue = false;  // written with + or -: a relative move for the cursor commands
};

class ParserHandler {
 public:
  virtual ~ParserHandler() = default;
  // A byte to print or a control byte (CR, LF, FF, BS ...): everything that is not an escape.
  virtual void byte(std::uint8_t b) = 0;
  // ESC followed by one character from '0' to '~' (ESC E, ESC 9 ...).
  virtual void twoCharacter(char c) = 0;
  // One command of a parameterised escape (an escape may combine several).
  virtual void command(const Command& c) = 0;
  // A byte of transparent print data: printed whatever its value.
  virtual void transparent(std::uint8_t b) = 0;
};

class Parser {
 public:
  explicit Parser(ParserHandler& handler) : handler_(handler) {}

  void feed(std::string_view bytes);
  // The job ends: an unfinished escape or data block is dropped.
  void finish();

  // The longest value kept; longer numbers are cut to it (a printer clamps them too).
  static constexpr double kMaxValue = 1e9;

 private:
  enum class State { Text, Escape, Group, Value, Data };
  void step(std::uint8_t b);
  void startValue();
  void endCommand(std::uint8_t letter);

  ParserHandler& handler_;
  State state_ = State::Text;
  Command cmd_;
  double fractionScale_ = 0;  // > 0 while reading the fraction
  bool negative_ = false;
  bool anyCharacter_ = false;  // a sign or digit of the value was read
  std::uint64_t dataLeft_ = 0;
  bool dataTransparent_ = false;
  bool dataThenValue_ = false;  // the data ended a lower-case command: more commands follow
};

}  // namespace pcl
