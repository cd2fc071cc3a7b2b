// The edit loop: redraw the form view and the status lines, read one command key, take the
// undo copy or offer to save when the key asks for it, carry the command out, again.
#include <algorithm>
#include <cstdlib>
#include <span>
#include <string>

#include "lib/minput/minput.h"
#include "lib/screen/screen.h"
#include "platform/machine.h"
#include "teb/command_keys.h"
#include "teb/designer.h"
#include "teb/message_box.h"

namespace teb {

namespace {

// The view scrolled by byRows or byColumns: what stays on screen moves, and only what came in
// is drawn. The text cursor is left at the view's top left, as a whole redraw leaves it.
void drawScrolledView(std::span<const std::string> rows, const FormView& view, int byRows,
                      int byColumns, int attr) {
  platform::Video& video = platform::machine().video();
  video.moveCells(2, view.page + 1, byRows, byColumns);
  platform::Cursor& at = video.cursor();
  if (byRows != 0) {
    const int from = byRows > 0 ? view.page - byRows : 0;
    at.row = 2 + from;
    screen::SHOWBLK(rows.subspan(static_cast<std::size_t>(from)), form::kGridColumns,
                    std::abs(byRows), view.leftColumn, kViewColumns, attr);
  } else {
    const int from = byColumns > 0 ? kViewColumns - byColumns : 0;
    at.col = 1 + from;
    screen::SHOWBLK(rows, form::kGridColumns, view.page, view.leftColumn + from,
                    std::abs(byColumns), attr);
  }
  at.row = 2;
  at.col = 1;
}

}  // namespace

void Designer::editLoop() {
  for (;;) {
    redraw();
    key = readCommandKey();
    if (key == platform::kMouseScan) {
      followMouse();
      continue;
    }
    const CommandEntry* entry = findCommand(key);
    if (entry == nullptr) continue;
    if (entry->rule == KeyRule::SavesUndo || entry->rule == KeyRule::SavesUndoAndSize) {
      saveUndoCopy(entry->rule == KeyRule::SavesUndoAndSize);
    }
    if (entry->rule == KeyRule::OffersSave) offerToSave();
    (this->*entry->command)();
    keepRecoveryReady();
  }
}

void Designer::redraw() {
  platform::Video& video = platform::machine().video();
  view.topLine = std::max(1, view.topLine);
  view.leftColumn = std::max(1, view.leftColumn);
  video.cursor().visible = false;
  video.cursor().row = 2;
  video.cursor().col = 1;
  const auto rows = doc.text.rowsFrom(view.topLine);
  const int attr = colours.normal();
  int byRows = 0, byColumns = 0;
  // Nothing is drawn when the screen shows this very view.
  if (!view.shown.unchanged(rows, view.topLine, view.leftColumn, view.page, attr, video)) {
    if (view.shown.moved(rows, view.topLine, view.leftColumn, view.page, attr, video, byRows,
                         byColumns)) {
      drawScrolledView(rows, view, byRows, byColumns, attr);
    } else {
      screen::SHOWBLK(rows, form::kGridColumns, view.page, view.leftColumn, kViewColumns, attr);
    }
    view.shown.note(rows, view.topLine, view.leftColumn, view.page, attr, video);
  }
  if (view.page < kPageRows) {
    screen::FILLBOX(view.page + 2, 1, kPageRows + 1, kViewColumns, form::kPlainAttr, ' ');
  }
  keepInside(view, doc.extent());
  showStatusLines();
  walkAboutChar = 0;
}

CommandKey Designer::readCommandKey() {
  platform::Cursor& cursor = platform::machine().video().cursor();
  cursor.row = view.screenRow;
  cursor.col = view.screenColumn;
  cursor.visible = true;
  // The mouse's events arrive as one more exit key, and only while this key is read.
  static const std::string exitKeys = commandExitKeys() + static_cast<char>(platform::kMouseScan);
  const platform::MouseScope mouse(platform::machine(), editMouseReader());
  const std::uint8_t ended = minput::askKey("", "Q", exitKeys, colours.reverse()).exitKey;
  // The one character the loop takes is Q (made a capital), and it counts as Esc.
  return ended == 0 ? kEscKey : ended;
}

void Designer::saveUndoCopy(bool keepSize) {
  doc.undo.copyLines(doc.text, doc.lines);
  doc.modified = true;
  if (keepSize) {
    doc.undoSize = doc.size();
  } else {
    doc.undoSize.reset();
  }
}

void Designer::offerToSave() {
  if (!doc.modified || doc.filledOut) return;
  // Whatever the save does (it may be cancelled), the key's own command follows.
  if (askYesNo(colours, "Form Wasn't Saved.  Want to do it now?")) saveForm();
}

void Designer::doNothing() {}

}  // namespace teb
