// F1: the two help pages over the whole screen, in the form view's colours.
#include "lib/prtline/help_pages.h"
#include "teb/designer.h"

namespace teb {

void Designer::showHelp() { prtline::HELPPAGES(colours.normal()); }

}  // namespace teb
