// B and S: browsing the names in record order and searching an index for a phrase (BROWSE).
// Not built yet: the body is empty, so both keys return to the menu.
#include "tav/list_program.h"

namespace tav {

void ListProgram::BROWSE(const std::string& /*choice*/) {}

}  // namespace tav
