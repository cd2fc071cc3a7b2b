// P: printing a range of names (PRINTRANGE), handing them to the form printing or to the
// name editor. Not built yet: the body is empty, so P returns to the menu.
#include "tav/list_program.h"

namespace tav {

void ListProgram::PRINTRANGE(std::vector<int>& /*records*/) {}

}  // namespace tav
