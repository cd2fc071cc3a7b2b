// Alt-H, Alt-V, Alt-B and Alt-J: ruled lines and boxes that join where they meet, and the
// join picker that writes any line character at the cursor.
// Not built yet: the keys reach these commands (after the undo copy or the offer to
// save, as the key table says) and nothing more happens.
#include "teb/designer.h"

namespace teb {

void Designer::drawHorizontalLine() {}
void Designer::drawVerticalLine() {}
void Designer::drawBox() {}
void Designer::pickJoin() {}

}  // namespace teb
