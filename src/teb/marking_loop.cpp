// The marking loop with its second cursor.
#include "teb/marking_loop.h"

#include <algorithm>
#include <span>
#include <string>

#include "lib/minput/minput.h"
#include "lib/prtline/help_pages.h"
#include "lib/screen/screen.h"
#include "platform/key.h"
#include "platform/machine.h"
#include "teb/designer.h"

namespace teb {

namespace {

namespace sc = platform::scan;

// Lets the user move a second cursor, which starts as a copy of the designer's view, until Enter
// returns it or Esc returns nothing. Each pass redraws the form view, lays the highlight,
// travelling block, anchor mark and status text over it in that order, then waits for one key or
// mouse event. The full redraw wipes the overlays of the pass before, so the movement code only
// changes numbers in the view and draws nothing itself.
constexpr int kLastViewRow = 23;
constexpr int kWordStep = 5;
constexpr int kStatusColumn = 66;
// Columns 66 to 80: the longest text for a form of 100 lines and 200 columns, "Bot:100 Col:200",
// fills the 15 exactly.
constexpr std::size_t kStatusWidth = 15;
using platform::ctrl::kEnter, platform::ctrl::kEsc;

// The keys that move the second cursor, F1, the two that do nothing (Ins, Del) and the mouse.
const std::string& markingExitKeys() {
  // Enter and Esc are not listed, though the loop tests for them: it relies on askKey to report
  // those two unasked.
  static const std::string keys{static_cast<char>(sc::kHome),     static_cast<char>(sc::kUp),
                                static_cast<char>(sc::kPgUp),     static_cast<char>(sc::kLeft),
                                static_cast<char>(sc::kRight),    static_cast<char>(sc::kEnd),
                                static_cast<char>(sc::kDown),     static_cast<char>(sc::kPgDn),
                                static_cast<char>(sc::kIns),      static_cast<char>(sc::kDel),
                                static_cast<char>(sc::kCtrlLeft), static_cast<char>(sc::kCtrlRight),
                                static_cast<char>(sc::kF1),
                                static_cast<char>(platform::kMouseScan)};
  return keys;
}

// Ctrl-Right of the second cursor: five screen columns, and at the right edge of the screen
// the view also moves five columns on, never past the form's last column.
void markWordRight(FormView& v, const FormExtent& f) {
  v.screenColumn = std::min(kViewColumns, v.screenColumn + kWordStep);
  if (v.screenColumn == kViewColumns) {
    // With 132 columns, left column 1 and screen column 78, the cursor stops at 80 and the view
    // moves to 6, giving form column 85. The outer max keeps the left column at 1 when the form is
    // narrower than the view.
    v.leftColumn = std::max(1, std::min(v.leftColumn + kWordStep, f.columns - kViewColumns + 1));
  }
  v.column = v.leftColumn + v.screenColumn - 1;
}

// Changes v in place; a scan code without a case leaves it alone, and the next pass merely
// redraws.
void moveSecond(FormView& v, const FormExtent& f, std::uint8_t scan) {
  switch (scan) {
    case sc::kUp: moveUp(v, f); break;
    case sc::kDown: moveDown(v, f); break;
    case sc::kPgUp: movePageUp(v, f); break;
    case sc::kPgDn: movePageDown(v, f); break;
    case sc::kHome: moveLineStart(v, f); break;
    case sc::kEnd: moveLineEnd(v, f); break;
    case sc::kLeft: moveLeft(v, f); break;
    case sc::kCtrlLeft: moveWordLeft(v, f); break;
    case sc::kRight: moveRight(v, f); break;
    case sc::kCtrlRight: markWordRight(v, f); break;
    default: break;  // Ins and Del do nothing here
  }
}

// A press or a drag of the left button over the form view moves the second cursor there: the
// corner follows the mouse, and Enter (or Esc) ends the marking as before.
platform::MouseReader markingMouseReader(int lastRow, int lastColumn) {
  return {[lastRow, lastColumn](const platform::MouseEvent& e) -> std::optional<platform::Key> {
            if (!e.leftPress() && !e.leftDrag()) return std::nullopt;
            // Row 1 lies above the view, which starts on row 2.
            if (e.row < 2 || e.row > lastRow || e.col > lastColumn) return std::nullopt;
            return platform::kMouseKey;
          },
          true};
}

// Pads or cuts to the exact width, so a shorter status text blanks out the tail of a longer one.
std::string fitted(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

}  // namespace

BlockImage BlockImage::save(int row, int col, int height, int width) {
  BlockImage image;
  // From row 20 a height of 10 becomes 4, rows 20 to 23; a start below row 23 gives 0.
  image.height_ = std::clamp(std::min(height, kLastViewRow - row + 1), 0, platform::kScreenRows);
  image.width_ = std::clamp(std::min(width, kViewColumns - col + 1), 0, platform::kScreenCols);
  image.cells_.assign(static_cast<std::size_t>(image.height_ * image.width_), 0);
  // An empty image is kept without reading the screen, as its end would lie before its start; show
  // then draws nothing.
  if (!image.cells_.empty()) {
    screen::SAVESCRN(row, col, row + image.height_ - 1, col + image.width_ - 1, image.cells_);
  }
  return image;
}

// Clips only at the bottom and right, so the caller must pass a start that is already on the
// screen.
void BlockImage::show(int row, int col, int lastRow, int lastCol) const {
  platform::Video& video = platform::machine().video();
  for (int r = 0; r < height_ && row + r <= lastRow; ++r) {
    for (int c = 0; c < width_ && col + c <= lastCol; ++c) {
      // The unsigned cast keeps sign bits out of the shift: 0x1F41 splits into 0x41 and 0x1F.
      const auto cell = static_cast<std::uint16_t>(cells_[static_cast<std::size_t>(r * width_ + c)]);
      video.put(row + r, col + c,
                platform::Cell{static_cast<std::uint8_t>(cell & 0xFF),
                               static_cast<std::uint8_t>(cell >> 8)});
    }
  }
}

void showFormViewFrom(const Designer& d, const FormView& v) {
  platform::Cursor& cursor = platform::machine().video().cursor();
  // SHOWBLK is passed no screen position, so the cursor is first put where the view begins.
  // Callers must set their own cursor position afterwards.
  cursor.row = 2;
  cursor.col = 1;
  screen::SHOWBLK(d.doc.text.rowsFrom(v.topLine), form::kGridColumns, v.page, v.leftColumn,
                  std::min(kViewColumns, d.doc.columns), d.colours.normal());
}

std::optional<Block> blockBetween(const FormView& first, const FormView& second) {
  // Equal positions are accepted and give a block of one cell.
  if (second.line < first.line || second.column < first.column) return std::nullopt;
  return Block{first.line, first.column, second.line, second.column};
}

std::optional<FormView> markSecondCorner(Designer& d, const MarkingLoop& how) {
  const FormView& first = d.view;
  const FormExtent form = d.doc.extent();
  const int viewWidth = std::min(kViewColumns, form.columns);
  FormView second = first;
  for (;;) {
    // Both origins are raised to at least 1 before drawing, because the rows shown and the form
    // column are worked out from them.
    second.topLine = std::max(1, second.topLine);
    second.leftColumn = std::max(1, second.leftColumn);
    showFormViewFrom(d, second);
    // A move may overshoot a narrow form: with 60 columns, screen column 63 is brought back to 60,
    // and so is the form column.
    second.column = std::clamp(second.leftColumn + second.screenColumn - 1, 1, form.columns);
    second.screenColumn = std::clamp(second.screenColumn, 1, viewWidth);
    // PAINTBOX thus gets its corners in top-left, bottom-right order only.
    if (how.highlight && second.screenRow >= first.screenRow &&
        second.screenColumn >= first.screenColumn) {
      screen::PAINTBOX(first.screenRow, first.screenColumn, second.screenRow, second.screenColumn,
                       d.colours.reverse());
    }
    if (how.image != nullptr) {
      // The view starts on row 2, so a page of 22 lines ends on row 23, which is page + 1.
      how.image->show(second.screenRow, second.screenColumn, second.page + 1, viewWidth);
    }
    // Written after the highlight and the block, so neither can cover the mark.
    screen::WRITEAT(first.screenRow, first.screenColumn, form::kAnchorAttr,
                    std::string(1, static_cast<char>(how.mark)));
    screen::WRITEAT(25, kStatusColumn, d.colours.reverse(),
                    fitted("Bot:" + std::to_string(second.line) + " Col:" +
                               std::to_string(second.column),
                           kStatusWidth));
    // This changes the form text itself, starting with the first cell, and Esc does not take it
    // back here. The mark shows up with the next redraw.
    if (how.walkAbout) d.doc.text.setCell(second.line, second.column, how.mark);

    platform::Cursor& cursor = platform::machine().video().cursor();
    cursor.row = second.screenRow;
    cursor.col = second.screenColumn;
    // Made anew on each pass because its last row comes from the current page; it ends with the
    // pass.
    const platform::MouseScope mouse(platform::machine(),
                                     markingMouseReader(second.page + 1, viewWidth));
    const std::uint8_t k = minput::askKey("", "", markingExitKeys(), d.colours.reverse()).exitKey;
    if (k == 0) continue;
    if (k == platform::kMouseScan) {
      // The key only tells that the mouse was used; the position comes from the last event.
      const platform::MouseEvent& e = platform::machine().lastMouse();
      moveToScreenCell(second, form, e.row, e.col);
      continue;
    }
    if (k == kEnter) return second;
    if (k == kEsc) return std::nullopt;
    if (k == sc::kF1) {
      prtline::HELPPAGES(d.colours.normal());
    } else {
      moveSecond(second, form, k);
    }
  }
}

}  // namespace teb
