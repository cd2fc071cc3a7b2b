// Alt-A: a fill-in field defined at the cursor; Alt-F: the fields filled out; the field table,
// emptied whenever a form is created.
// Not built yet: the keys reach these commands (after the undo copy or the offer to
// save, as the key table says) and nothing more happens.
#include "teb/designer.h"

namespace teb {

void Designer::addField() {}
void Designer::fillOut() {}
void Designer::clearFields() {}

}  // namespace teb
