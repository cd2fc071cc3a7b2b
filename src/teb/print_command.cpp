// F5: printing the form.
// Not built yet: the keys reach these commands (after the undo copy or the offer to
// save, as the key table says) and nothing more happens.
#include "teb/designer.h"

namespace teb {

void Designer::printForm() {}

}  // namespace teb
