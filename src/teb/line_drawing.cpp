// Alt-H, Alt-V, Alt-B and Alt-J: ruled lines and boxes that join where they meet, and the
// join picker that writes any line character at the cursor. The other end or corner is
// marked with the marking loop; the join rules are in line_joins.h.
#include <optional>

#include "lib/form/line_styles.h"
#include "platform/machine.h"
#include "teb/designer.h"
#include "teb/join_picker.h"
#include "teb/line_joins.h"
#include "teb/marking_loop.h"

namespace teb {

namespace {

// The other end or corner: nothing after Esc, nor (with the beep) when it does not lie where
// the command needs it.
template <typename Fits>
std::optional<FormView> markOtherEnd(Designer& d, unsigned char mark, Fits fits) {
  const auto second = markSecondCorner(d, {.mark = mark});
  if (!second) return std::nullopt;
  if (!fits(d.view, *second)) {
    platform::machine().beep();
    return std::nullopt;
  }
  return second;
}

}  // namespace

void Designer::drawHorizontalLine() {
  const auto end = markOtherEnd(*this, lineStyle.role(form::kTopHorizontal),
                                [](const FormView& a, const FormView& b) {
                                  return b.line == a.line && b.column >= a.column;
                                });
  if (end) {
    drawHorizontal(doc.text, doc.extent(), lineStyle.chars(), view.line, view.column, end->column);
  }
}

void Designer::drawVerticalLine() {
  const auto end = markOtherEnd(*this, lineStyle.role(form::kVertical),
                                [](const FormView& a, const FormView& b) {
                                  return b.column == a.column && b.line >= a.line;
                                });
  if (end) {
    drawVertical(doc.text, doc.extent(), lineStyle.chars(), view.column, view.line, end->line);
  }
}

void Designer::drawBox() {
  const auto corner = markOtherEnd(*this, lineStyle.role(form::kTopLeft),
                                   [](const FormView& a, const FormView& b) {
                                     return b.line > a.line && b.column > a.column;
                                   });
  if (corner) {
    drawBoxFrame(doc.text, lineStyle.chars(), view.line, view.column, corner->line,
                 corner->column);
  }
}

void Designer::pickJoin() {
  const auto picked = pickJoinCharacter(colours, joinPicker);
  if (picked) doc.text.setCell(view.line, view.column, *picked);
}

}  // namespace teb
