// Ctrl-F1: adding a formula by pointing. Three boxes ask for the function, the format and the
// decimals; then the user points with the marking loop at the result's right and left sides
// on the cursor's line, at the first operand (stretching the highlight over the number, or for
// a column total down over all the lines to add) and, for subtract, multiply and divide, at
// the second operand. The messages on rows 24 and 25 say what to point at.
#include <algorithm>
#include <optional>
#include <string>

#include "lib/form/formula.h"
#include "lib/screen/screen.h"
#include "platform/machine.h"
#include "teb/designer.h"
#include "teb/letter_box.h"
#include "teb/marking_loop.h"
#include "teb/message_box.h"

namespace teb {

namespace {

constexpr std::size_t kUpperWidth = 79;
constexpr std::size_t kLowerWidth = 78;
constexpr const char* kOperandHint = "Be sure to include space for widest possible #.";

// The pointing messages: row 24 (left as it is when empty) and row 25, from column 2.
void showPointing(const Designer& d, const std::string& upper, const std::string& lower) {
  if (!upper.empty()) {
    std::string text = upper;
    text.resize(kUpperWidth, ' ');
    screen::WRITEAT(24, 2, d.colours.reverse(), text);
  }
  std::string text = lower;
  text.resize(kLowerWidth, ' ');
  screen::WRITEAT(25, 2, d.colours.reverse(), text);
}

// The marking loop from the designer's cursor: where its second cursor was when Enter was
// pressed, or nothing after Esc.
std::optional<FormView> point(Designer& d, char mark, bool highlight) {
  return markSecondCorner(
      d, MarkingLoop{.mark = static_cast<unsigned char>(mark), .highlight = highlight});
}

// An operand, pointed at from the cursor: its left side first; the cursor then goes there and
// the highlight is stretched over the number (for a column total, down over the lines to add).
// Its line and first column, then the line and column the highlight ends on. The cursor is
// back at home afterwards.
struct Operand {
  int line;
  int left;
  int lastLine;
  int right;
};

std::optional<Operand> pointAtOperand(Designer& d, const FormView& home, char mark,
                                      const std::string& which) {
  showPointing(
      d, "Move cursor to LEFT side of " + which + " number; press <cr>.  Expand hilite to cover #.",
      kOperandHint);
  std::optional<Operand> operand;
  if (const std::optional<FormView> start = point(d, mark, false)) {
    d.view = *start;
    if (const std::optional<FormView> end = point(d, mark, true)) {
      operand = Operand{start->line, start->column, end->line, end->column};
    }
  }
  d.view = home;
  return operand;
}

// Everything after the three boxes; false after Esc. The cursor is left where it was.
bool pointAtAreas(Designer& d, form::Formula& f) {
  const FormView home = d.view;
  d.redraw();
  showPointing(d, "Please align the number.  Press: <cr> = done  [Esc] = cancel.  Move cursor to  ",
               "column where RIGHT SIDE of the number must line up.");
  const std::optional<FormView> right = point(d, 'R', false);
  if (!right) return false;
  f.resultLine = home.line;
  f.resultRight = right->column;
  showPointing(d, "", "LEFT SIDE column.  Total width erased before calculations.");
  for (;;) {
    const std::optional<FormView> left = point(d, 'L', false);
    if (!left) return false;
    if (left->column <= f.resultRight) {
      f.resultLeft = std::max(1, left->column);
      break;
    }
  }
  const std::optional<Operand> first = pointAtOperand(d, home, f.function, "1ST");
  if (!first) return false;
  f.firstLine = first->line;
  f.firstLeft = first->left;
  f.firstRight = first->right;
  // Until a second operand is pointed at, it is the first one's last line (for a column
  // total, the last line added).
  f.secondLine = first->lastLine;
  f.secondLeft = first->left;
  f.secondRight = first->right;
  if (f.function == 'A') return true;
  const std::optional<Operand> second = pointAtOperand(d, home, f.function, "2ND");
  if (!second) return false;
  f.secondLine = second->line;
  f.secondLeft = second->left;
  f.secondRight = second->right;
  return true;
}

}  // namespace

void Designer::addFormula() {
  if (formulas.full()) {
    return showNotice(
        colours, "Sorry.  Form already has " + std::to_string(form::kMaxFormulas) + " formulas.");
  }
  form::Formula f;
  const std::optional<char> function = askLetter(colours, "Add, Subtract, Multiply, Divide?",
                                                 "Press  A, S, M or D -->", kCancelHint, "ASMD");
  if (!function) return;
  const std::optional<char> format = askLetter(colours, "Format: Fixed, Currency, Percentage",
                                               "Press  F, C, or P -->", kCancelHint, "FCP");
  if (!format) return;
  const std::optional<char> decimals =
      askLetter(colours, "Number of Decimal Places (0-5)", "Press  0, 1, 2, 3, 4 or 5 -->",
                kCancelHint, "123450");
  if (!decimals) return;
  f.function = *function;
  f.format = *format;
  f.decimals = *decimals - '0';
  if (pointAtAreas(*this, f)) formulas.add(f);
}

}  // namespace teb
