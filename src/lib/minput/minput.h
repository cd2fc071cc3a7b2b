// The module MINPUT: the masked field editor FLDINPUT, the single-key prompt ASKKEY built on
// it, and the mask helpers MASKFMT, MASKSTRP and FILLTRIM.
//
// Every argument the routines change is a reference: FLDINPUT hands back the edited text,
// the key that ended the input and the exit key through its arguments. Texts are code page
// 437 bytes. A mask marks its input positions with "|" or the character 250 ("·"); every other
// mask character is fixed, shown in its place and removed from the returned value.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace minput {

// The character that marks an input position in a formatted mask and an empty one in a
// masked field.
inline constexpr char kMaskDot = '\xFA';
// The longest mask a field can carry.
inline constexpr std::size_t kMaxMask = 79;
// The longest unmasked field.
inline constexpr int kMaxField = 80;

// Edits a field that starts at the text cursor.
//   value     in: the raw initial value (trailing blanks ignored unmasked); a single character 0
//             asks for one key without showing anything (key-only mode).
//             out: the edited value, MASKSTRP'd (masked) or FILLTRIM'd (unmasked); for a
//             one-character field ended by an allowed key, that character.
//   allowed   the characters that may be typed; an unmasked field appends a Tab.
//   exitKeys  in: "" or second bytes of extended keys that end the input ("HP": Up, Down).
//             out: "" unless ended by Enter (13), Esc (27) or an exit key (its byte).
//   mask      "" or the mask; out: every "|" replaced by 250, cut to 79 characters.
//   length    in: the field length (1-80, unmasked); out: the length used (a masked field's
//             is its mask's, or 1 when the mask has one input position).
//   key       in: the fill character's code (outside 32-255 after dropping the sign: blank);
//             negative also asks for capitals. out: 13 Enter, 27 Esc, the 1-based place of
//             the exit key in the list; else -1 when an exit-key list was given, 0 if not.
//   colour    the field's attribute; below 1 counts as (and becomes) 7.
void FLDINPUT(std::string& value, std::string& allowed, std::string& exitKeys, std::string& mask,
              int& length, int& key, int& colour);

// What a character typed after the field's last position was written does. Overwrite: it
// takes the last position again (the cursor never leaves the field). Stop: it is refused until
// the cursor moves or the content changes by another key, so that typing runs out at the end
// of the space instead of wearing away its last character (the designer's text entry).
// FLDINPUT itself overwrites; Field::endRule chooses.
enum class EndRule { Overwrite, Stop };

// FLDINPUT for callers: the field described once, the outcome told apart by name rather than
// read back out of key and exitKeys.
struct Field {
  std::string value{};     // the raw initial value; a single character 0 asks for one key only
  std::string allowed{};   // the characters that may be typed
  std::string exitKeys{};  // "" or second bytes of extended keys that end the input
  std::string mask{};      // "" or the mask
  int length = 1;          // unmasked: 1-80
  char fill = ' ';         // the character that stands for an empty position
  bool capitals = false;
  int colour = 7;
  EndRule endRule = EndRule::Overwrite;
};

enum class Ending {
  Enter,
  Esc,      // the edited value is still returned
  ExitKey,  // one of the field's exit keys
  Typed,    // a one-character field took an allowed character
  BadMask,  // the mask has no input position: nothing was edited
};

struct FieldResult {
  std::string value{};       // as FLDINPUT returns it
  Ending ending = Ending::BadMask;
  std::uint8_t exitKey = 0;  // Ending::ExitKey: the key's second byte
  int length = 0;            // the length the field took (a masked field's is its mask's)

  bool entered() const { return ending == Ending::Enter; }
  bool escaped() const { return ending == Ending::Esc; }
  bool exitedBy(std::uint8_t scan) const { return ending == Ending::ExitKey && exitKey == scan; }
};

FieldResult editField(const Field& field);

// Turns a raw value into the display text of the mask (input positions filled in order, a
// blank shown as 250) and changes every "|" of the mask to 250. A mask over 79 characters
// is cut, with a message on row 25. An empty mask or one without input marks only beeps.
void MASKFMT(std::string& value, std::string& mask);

// Removes from value every occurrence of every character that occurs in the mask (the
// shorter of the two padded with blanks first). A value of just 250 becomes ""; any other
// one-character value stays.
void MASKSTRP(std::string& value, const std::string& mask);

// Removes trailing fill characters (fill's first character); a value made only of them
// becomes "".
void FILLTRIM(std::string& value, const std::string& fill);

// Waits for one key out of allowed (capitals; typed letters are made capitals), or Enter,
// Esc or an exit key. answer "" shows nothing; a one-character answer is shown at the cursor
// in colour and replaced by the first allowed key. exitKeys out: "" after an allowed key
// (then answer holds it), else 13, 27 or the exit key's byte.
void ASKKEY(std::string& answer, const std::string& allowed, std::string& exitKeys, int& colour);

// ASKKEY for callers: shows answer ("" for nothing), waits; exitKey is 0 after an allowed key
// (then in answer), else the character 13 or 27 or the exit key's second byte.
struct KeyAnswer {
  std::string answer{};
  std::uint8_t exitKey = 0;

  bool is(char letter) const { return exitKey == 0 && answer.size() == 1 && answer[0] == letter; }
};
KeyAnswer askKey(const std::string& answer, const std::string& allowed,
                 const std::string& exitKeys, int colour);

// Asks with ASKKEY, showing nothing, until one of allowed is typed, and returns it; Enter and
// Esc are asked again.
char askOneOf(const std::string& allowed, int colour);
// The same, but Esc gives up: nothing.
std::optional<char> askOneOfOrEsc(const std::string& allowed, int colour);

}  // namespace minput
