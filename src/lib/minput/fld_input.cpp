// FLDINPUT: the field editor on the screen. Sets the field up at the text cursor, reads keys
// until Enter, Esc or an exit key (or, in a one-character field, the first allowed key), lets
// FieldEditor act on each and shows the field and the cursor after it.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "lib/minput/field_editor.h"
#include "lib/minput/field_input.h"
#include "lib/minput/mask_marks.h"
#include "lib/minput/minput.h"
#include "lib/screen/screen.h"
#include "platform/machine.h"

namespace minput {

namespace {

namespace sc = platform::scan;

constexpr int kMessageAttr = 112;
using platform::ctrl::kBackspace, platform::ctrl::kEnter, platform::ctrl::kEsc,
    platform::ctrl::kTab;
// Ins in a masked field: a short low tone.
constexpr int kRefuseHz = 50;
constexpr double kRefuseTicks = 1;

// Where the field is and whether it is shown (not in key-only mode).
struct FieldPlace {
  int row;
  int col;
  int attr;
  bool shown;

  void draw(const std::string& content) const {
    if (shown) screen::WRITEAT(row, col, attr, content);
  }
  // The screen column of a field position, never beyond the screen's last column.
  int column(int pos) const { return std::min(platform::kScreenCols, col + pos - 1); }
};

// Capitals: every character above "Z" loses the bit 32 when it has it (a becomes A, { becomes [).
unsigned char capital(unsigned char c) {
  return (c > 'Z' && (c & 32) != 0) ? static_cast<unsigned char>(c - 32) : c;
}

bool isMovement(std::uint8_t scan) {
  return scan == sc::kHome || scan == sc::kEnd || scan == sc::kLeft || scan == sc::kRight ||
         scan == sc::kIns || scan == sc::kCtrlLeft || scan == sc::kCtrlRight;
}

// The movement keys, which never change the content; Ins switches insert mode and the
// cursor shape, or only sounds a low tone in a masked field.
void move(FieldEditor& editor, std::uint8_t scan, bool endAgain) {
  switch (scan) {
    case sc::kHome: editor.home(); break;
    case sc::kEnd: editor.end(endAgain); break;
    case sc::kLeft: editor.left(); break;
    case sc::kRight: editor.right(); break;
    case sc::kCtrlLeft: editor.wordLeft(); break;
    case sc::kCtrlRight: editor.wordRight(); break;
    default:  // Ins
      if (editor.toggleInsert()) {
        platform::machine().video().cursor().shape = editor.insertMode()
                                                         ? platform::CursorShape::Block
                                                         : platform::CursorShape::Underline;
      } else {
        platform::machine().tone(kRefuseHz, kRefuseTicks);
      }
      break;
  }
}

// Del, Ctrl-End and Ctrl-Home; other extended keys change nothing.
void clear(FieldEditor& editor, std::uint8_t scan) {
  if (scan == sc::kDel) editor.deleteAtCursor();
  if (scan == sc::kCtrlEnd) editor.clearToEnd();
  if (scan == sc::kCtrlHome) editor.clearAll();
}

// Builds the editor for the field, or nothing when the mask has no input position (after the
// message). value is left as it came; mask, length and allowed are updated.
std::optional<FieldEditor> setUp(const std::string& value, std::string& allowed, std::string& mask,
                                 int& length, char fill, bool& keyOnly) {
  keyOnly = false;
  if (!mask.empty()) {
    std::string display = value;
    if (hasInputMark(mask)) MASKFMT(display, mask);
    // A mask cut to 79 characters may have lost its only input positions.
    const auto inputs = std::count(mask.begin(), mask.end(), kMaskDot);
    if (inputs == 0) {
      platform::machine().beep();
      screen::WRITEAT(25, 25, kMessageAttr, "No '|' or '\xFA' in Mask.   Exiting");
      return std::nullopt;
    }
    length = inputs == 1 ? 1 : static_cast<int>(mask.size());
    return FieldEditor(std::move(display), mask, length, fill);
  }
  std::string text = value;
  text.erase(text.find_last_not_of(' ') + 1);  // npos + 1: all blanks go
  length = std::clamp(length, 1, kMaxField);
  if (text == std::string(1, '\0')) {
    keyOnly = true;
    length = 1;
    return FieldEditor(std::move(text), fill);
  }
  text.resize(static_cast<std::size_t>(length), fill);
  allowed += static_cast<char>(kTab);
  return FieldEditor(std::move(text), fill);
}

}  // namespace

// FLDINPUT itself, telling its caller how the input ended (key and the exit key handed back
// cannot always: the thirteenth exit key reads as Enter).
Ending fieldInput(std::string& value, std::string& allowed, std::string_view exitList,
                  std::string& ended, std::string& mask, int& length, int& key, int& colour,
                  EndRule endRule) {
  platform::Machine& machine = platform::machine();
  platform::Cursor& cursor = machine.video().cursor();
  cursor.visible = false;

  const bool capitals = key < 0;
  const long long code = std::llabs(static_cast<long long>(key));
  const char fill = (code >= 32 && code <= 255) ? static_cast<char>(code) : ' ';
  key = exitList.empty() ? 0 : -1;
  ended.clear();
  if (colour < 1) colour = 7;

  bool keyOnly = false;
  std::optional<FieldEditor> editor = setUp(value, allowed, mask, length, fill, keyOnly);
  if (!editor) return Ending::BadMask;
  const FieldPlace field{cursor.row, cursor.col, colour, !keyOnly};
  const bool oneCharacter = length == 1;

  field.draw(editor->content());
  std::string undo = editor->content();
  cursor.col = field.column(editor->cursor());
  cursor.shape = platform::CursorShape::Underline;
  cursor.visible = true;

  auto finish = [&](int endKey, char exitByte) {
    key = endKey;
    ended.assign(1, exitByte);
    value = editor->content();
    if (editor->masked()) {
      MASKSTRP(value, mask);
    } else {
      FILLTRIM(value, std::string(1, fill));
    }
    cursor.shape = platform::CursorShape::Underline;
    cursor.visible = true;
  };

  std::uint8_t lastMove = 0;
  bool pastEnd = false;  // the last position was typed into, and nothing has moved since
  for (;;) {
    const platform::Key k = machine.getKey();
    const int cursorBefore = editor->cursor();
    const std::string contentBefore = editor->content();
    bool typed = false;
    if (k.isExtended() && k.scan == sc::kAltU) {
      editor->restore(undo);
    } else {
      undo = editor->content();
    }
    bool redraw = true;
    std::size_t exitAt = std::string_view::npos;
    if (!k.isExtended()) {
      const unsigned char c = capitals ? capital(k.ch) : k.ch;
      if (allowed.find(static_cast<char>(c)) != std::string::npos) {
        if (oneCharacter) {
          value.assign(1, static_cast<char>(c));
          if (field.shown) screen::WRITEAT(field.row, field.column(editor->cursor()), colour, value);
          cursor.shape = platform::CursorShape::Underline;
          return Ending::Typed;
        }
        typed = true;
        if (!pastEnd) {
          editor->type(c == kTab ? std::string(5, ' ') : std::string(1, static_cast<char>(c)));
          // The cursor stands past the end until the cursor rules bring it back.
          pastEnd = endRule == EndRule::Stop && editor->cursor() > editor->length();
        }
      } else if (c == kBackspace) {
        editor->backSpace();
      } else if (c == kEnter || c == kEsc) {
        finish(c, static_cast<char>(c));
        return c == kEnter ? Ending::Enter : Ending::Esc;
      }
    } else {
      const std::uint8_t s = k.scan;
      // A one-character field with exit keys only listens for them among the extended keys.
      const bool editing = !(oneCharacter && !exitList.empty());
      if (editing && isMovement(s)) {
        redraw = false;
        move(*editor, s, lastMove == sc::kEnd);
        lastMove = s;
      } else {
        if (editing) clear(*editor, s);
        exitAt = exitList.find(static_cast<char>(s));
      }
    }
    editor->settle();
    if (!typed && (editor->cursor() != cursorBefore || editor->content() != contentBefore)) {
      pastEnd = false;
    }
    if (redraw) field.draw(editor->content());
    cursor.row = field.row;
    cursor.col = field.column(editor->cursor());
    if (exitAt != std::string_view::npos) {
      finish(static_cast<int>(exitAt) + 1, exitList[exitAt]);
      return Ending::ExitKey;
    }
  }
}

void FLDINPUT(std::string& value, std::string& allowed, std::string& exitKeys, std::string& mask,
              int& length, int& key, int& colour) {
  const std::string exitList = std::move(exitKeys);
  fieldInput(value, allowed, exitList, exitKeys, mask, length, key, colour, EndRule::Overwrite);
}

FieldResult editField(const Field& field) {
  FieldResult result;
  result.value = field.value;
  std::string allowed;
  allowed.reserve(field.allowed.size() + 1);  // room for the Tab an unmasked field adds
  allowed = field.allowed;
  std::string ended;
  std::string mask = field.mask;
  result.length = field.length;
  const int fillCode = static_cast<unsigned char>(field.fill);
  int key = field.capitals ? -fillCode : fillCode;
  int colour = field.colour;
  result.ending = fieldInput(result.value, allowed, field.exitKeys, ended, mask, result.length,
                             key, colour, field.endRule);
  if (result.ending == Ending::ExitKey) result.exitKey = static_cast<std::uint8_t>(ended[0]);
  return result;
}

}  // namespace minput
