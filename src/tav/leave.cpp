// Q: the exit question, and the exit of the list program.
#include "platform/machine.h"
#include "tav/list_program.h"
#include "tav/tavsubs/msg_box.h"

namespace tav {

bool ListProgram::askExit() {
  std::string answer;
  while (answer != "Y" && answer != "N") {
    answer.clear();
    MSGBOX(colours, answer, "YN", "Exit to DOS?", "Are You Sure?  Press [Y]es or [N]o -\x10", "");
  }
  return answer == "Y";
}

void ListProgram::leave() {
  platform::Video& video = platform::machine().video();
  video.clear(static_cast<std::uint8_t>(colours.NORMATTR()));
  video.cursor() = platform::Cursor{23, 1, true};
  closeAllFiles(true);
  throw platform::ProgramEnd{0};
}

}  // namespace tav
