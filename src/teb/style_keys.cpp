// F9 and F10: the line style and the shade character that later drawing uses. They change
// nothing on the form, only the status line.
#include "lib/form/char_classes.h"
#include "teb/designer.h"

namespace teb {

void Designer::nextLineStyle() { lineStyle.next(); }
void Designer::nextShade() { shade = form::nextShade(shade); }

}  // namespace teb
