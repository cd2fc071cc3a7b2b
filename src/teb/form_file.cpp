// F2 and F4: saving the form to its form file and loading one; the offer to save before Esc,
// Q, Alt-F, F3, F4 and F8 runs the same save.
// Not built yet: the keys reach these commands (after the undo copy or the offer to
// save, as the key table says) and nothing more happens.
#include "teb/designer.h"

namespace teb {

void Designer::saveForm() {}
void Designer::loadForm() {}

}  // namespace teb
