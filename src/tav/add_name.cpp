// A: adding and editing a name: the name editor EDITNAME, saving a name (SAVENAME), showing
// the current name (SHOWNAME) and finding a deleted name's record to reuse. Not built yet:
// the bodies are empty, so A shows the name screen and returns to the menu.
#include "tav/list_program.h"

namespace tav {

bool ListProgram::findReusableRecord(int& /*record*/) { return false; }

void ListProgram::EDITNAME(int& /*record*/) {}

void ListProgram::SAVENAME(int& /*record*/) {}

void ListProgram::SHOWNAME() {}

}  // namespace tav
