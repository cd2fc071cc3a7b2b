// Alt-C, Alt-M, Alt-E, Alt-S: copy, move, erase and shade a block; Alt-Z: the continuous-shade
// marker; Alt-T: text typed into the space before the next line (text_entry.h); Alt-W: the
// walk-about. The block runs from the cursor (its top-left) to the corner marked with the
// marking loop; the copy rules are in block_copy.h.
#include <string>

#include "lib/form/char_classes.h"
#include "platform/machine.h"
#include "teb/block_copy.h"
#include "teb/designer.h"
#include "teb/marking_loop.h"
#include "teb/text_entry.h"

namespace teb {

namespace {

// The block marked from the cursor, or nothing after Esc; a corner above or left of the
// cursor beeps.
std::optional<Block> markBlock(Designer& d, unsigned char mark) {
  const auto corner = markSecondCorner(d, {.mark = mark});
  if (!corner) return std::nullopt;
  const auto block = blockBetween(d.view, *corner);
  if (!block) platform::machine().beep();
  return block;
}

void fillBlock(Designer& d, unsigned char mark, unsigned char fill) {
  const auto block = markBlock(d, mark);
  if (!block) return;
  for (int line = block->top; line <= block->bottom; ++line) {
    d.doc.text.replace(line, block->left,
                       std::string(static_cast<std::size_t>(block->width()), static_cast<char>(fill)));
  }
}

// The block, then its destination: the marking loop again, with the block as the form view
// showed it from its first corner travelling with the second cursor.
void copyOrMove(Designer& d, unsigned char mark, bool move) {
  const auto block = markBlock(d, mark);
  if (!block) return;
  showFormViewFrom(d, d.view);
  const BlockImage image =
      BlockImage::save(d.view.screenRow, d.view.screenColumn, block->height(), block->width());
  const auto destination = markSecondCorner(d, {.mark = mark, .image = &image});
  if (!destination) return;
  if (!copyBlockTo(d.doc.text, d.doc.extent(), *block, destination->line, destination->column,
                   move)) {
    platform::machine().beep();
  }
}

}  // namespace

void Designer::copyBlock() { copyOrMove(*this, 'C', false); }
void Designer::moveBlock() { copyOrMove(*this, 'M', true); }
void Designer::eraseBlock() { fillBlock(*this, 'E', ' '); }
void Designer::shadeBlock() { fillBlock(*this, shade, shade); }

void Designer::putShadeMarker() {
  doc.text.setCell(view.line, view.column, form::kContinuousShade);
}

void Designer::typeText() { enterText(*this); }

// The character under the cursor is left in every cell the second cursor stops on; Enter and
// Esc both end it, and the trail stays (the undo copy taken before takes it away again).
void Designer::walkAbout() {
  walkAboutChar = doc.text.cell(view.line, view.column);
  markSecondCorner(*this, {.mark = walkAboutChar, .walkAbout = true});
}

}  // namespace teb
