// The cursor keys of the edit loop; the rules of each move are in form_view.cpp.
#include "teb/designer.h"

namespace teb {

void Designer::cursorUp() { moveUp(view, doc.extent()); }
void Designer::cursorDown() { moveDown(view, doc.extent()); }
void Designer::cursorLeft() { moveLeft(view, doc.extent()); }
void Designer::cursorWordLeft() { moveWordLeft(view, doc.extent()); }
void Designer::cursorRight() { moveRight(view, doc.extent()); }
void Designer::cursorWordRight() { moveWordRight(view, doc.extent()); }
void Designer::pageUp() { movePageUp(view, doc.extent()); }
void Designer::pageDown() { movePageDown(view, doc.extent()); }
void Designer::lineStart() { moveLineStart(view, doc.extent()); }
void Designer::lineEnd() { moveLineEnd(view, doc.extent()); }

}  // namespace teb
