// U: the utilities (UTILITY): re-creating the index from the data file and customising the
// phone and mail-code masks. Not built yet: the body is empty, so U returns to the menu.
#include "tav/list_program.h"

namespace tav {

void ListProgram::UTILITY() {}

}  // namespace tav
