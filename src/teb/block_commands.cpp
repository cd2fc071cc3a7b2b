// Alt-C, Alt-M, Alt-E, Alt-S: copy, move, erase and shade a block; Alt-Z: the continuous-shade
// marker; Alt-T: text typed into the space before the next line; Alt-W: the walk-about.
// Not built yet: the keys reach these commands (after the undo copy or the offer to
// save, as the key table says) and nothing more happens.
#include "teb/designer.h"

namespace teb {

void Designer::copyBlock() {}
void Designer::moveBlock() {}
void Designer::eraseBlock() {}
void Designer::shadeBlock() {}
void Designer::putShadeMarker() {}
void Designer::typeText() {}
void Designer::walkAbout() {}

}  // namespace teb
