// U: the utilities (UTILITY). The utility menu offers re-creating (or creating) the index from
// the data file (recreate_index.cpp) and customising the phone and mail-code masks
// (masks.cpp); it is shown again after each tool until the user quits it with Q.
#include "lib/screen/screen.h"
#include "platform/machine.h"
#include "tav/list_program.h"
#include "tav/tavsubs/tavsubs.h"

namespace tav {

namespace {

// Rows 2-25 in the list's colours; the title bar on row 1 stays.
void clearBelowTitle(const ListColours& colours) {
  screen::FILLBOX(2, 1, platform::kScreenRows, platform::kScreenCols, colours.NORMATTR(), ' ');
}

}  // namespace

void ListProgram::UTILITY() {
  for (;;) {
    clearBelowTitle(colours);
    std::string answer;
    PICKMENU(kUtilityMenu, colours.background, colours.foreground, colours.NORMATTR(),
             utilityChoice, answer);
    if (answer != "R" && answer != "F") return;
    clearBelowTitle(colours);
    platform::machine().video().cursor() = platform::Cursor{12, 1, true};
    if (answer == "R") {
      recreateIndex();
    } else {
      customiseMasks();
    }
  }
}

}  // namespace tav
