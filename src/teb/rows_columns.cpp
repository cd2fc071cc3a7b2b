// Alt-I and Alt-D: inserting and deleting a row or a column; Alt-U: the one-level undo.
// Not built yet: the keys reach these commands (after the undo copy or the offer to
// save, as the key table says) and nothing more happens.
#include "teb/designer.h"

namespace teb {

void Designer::insertRowOrColumn() {}
void Designer::deleteRowOrColumn() {}
void Designer::undo() {}

}  // namespace teb
