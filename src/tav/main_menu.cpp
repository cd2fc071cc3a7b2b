// The main menu: the menu line, one key, the command it stands for, and the tidying after
// every command. Which key runs which command is the table below.
#include <array>

#include "lib/minput/minput.h"
#include "lib/screen/screen.h"
#include "platform/machine.h"
#include "tav/list_program.h"
#include "tav/tavsubs/msg_box.h"
#include "tav/tavsubs/tavsubs.h"

namespace tav {

namespace {

constexpr const char* kMenuLine =
    " [A]dd Name   [B]rowse   [S]earch   [P]rint   [U]tility   [R]un TEB   [Q]uit";

struct MenuEntry {
  char key;
  void (ListProgram::*command)();
};

constexpr std::array<MenuEntry, 7> kMenu = {{
    {'A', &ListProgram::addFromMenu},
    {'B', &ListProgram::browseFromMenu},
    {'S', &ListProgram::browseFromMenu},
    {'P', &ListProgram::printFromMenu},
    {'U', &ListProgram::utilityFromMenu},
    {'R', &ListProgram::runDesignerFromMenu},
    {'Q', &ListProgram::quitFromMenu},
}};

std::string menuKeys() {
  std::string keys;
  for (const MenuEntry& e : kMenu) keys += e.key;
  return keys;
}

}  // namespace

void ListProgram::mainMenu() {
  quitChosen_ = false;
  while (!quitChosen_) {
    // Rows 2-25 are the menu's; the title bar stays.
    screen::FILLBOX(2, 1, platform::kScreenRows, platform::kScreenCols, colours.NORMATTR(), ' ');
    STATUSMSG(kMenuLine);
    const std::string answer = minput::askKey("", menuKeys(), "", kMessageAttr).answer;
    STATUSMSG("");
    menuKey = answer.size() == 1 ? answer[0] : '\0';
    // Read only, the other program may have saved names since: each command sees them.
    if (readOnly && menuKey != 'Q') rereadList();
    for (const MenuEntry& e : kMenu) {
      if (e.key == menuKey) {
        (this->*e.command)();
        break;
      }
    }
    // FORMRUN closes its form file however it ends, so nothing is left open here.
    menuKey = '\0';
  }
}

void ListProgram::addFromMenu() {
  if (refusedReadOnly()) return;
  clearName(NAMEFLD);
  NAMEHEAD(colours.foreground, colours.background, colours.NORMATTR(), list.NAMECOUNT, 0,
           list.PHONEMASK, list.MAILMASK);
  int record = 0;
  if (findReusableRecord(record)) {
    READNAME(data, NAMEFLD, record);
    SHOWNAME();
  } else {
    record = 0;
  }
  index.AIN = 1;
  EDITNAME(record);
}

void ListProgram::browseFromMenu() { BROWSE(std::string(1, menuKey)); }

void ListProgram::printFromMenu() {
  std::vector<int> records = {0, 0};  // element 1 = 0: nothing preselected
  PRINTRANGE(records);
}

void ListProgram::utilityFromMenu() {
  if (!refusedReadOnly()) UTILITY();
}

void ListProgram::runDesignerFromMenu() { runDesigner(); }

void ListProgram::quitFromMenu() { quitChosen_ = askExit(); }

}  // namespace tav
