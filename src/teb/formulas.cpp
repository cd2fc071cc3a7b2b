// Ctrl-F1, Ctrl-F2, Ctrl-F9: adding a formula, the formula table, recalculating; the table is
// emptied whenever a form is created.
// Not built yet: the keys reach these commands (after the undo copy or the offer to
// save, as the key table says) and nothing more happens.
#include "teb/designer.h"

namespace teb {

void Designer::addFormula() {}
void Designer::editFormulas() {}
void Designer::recalculate() {}
void Designer::clearFormulas() {}

}  // namespace teb
