// R: the designer started in place of the list program. It is looked up beside the running
// list program (never in the current directory, so a folder of lists cannot plant a
// program); the message keeps the program's DOS name.
#include "platform/machine.h"
#include "tav/list_program.h"
#include "tav/tavsubs/msg_box.h"

namespace tav {

void ListProgram::runDesigner() {
  if (!designer_.exists()) {
    std::string answer = kNoWait;
    MSGBOX(colours, answer, "", "TEB.Exe not found on this drive/dir.", "Press any key to return . . ",
           "");
    platform::machine().getKey();
    return;
  }
  closeAllFiles();
  // A start that fails goes through the trap, whose [C]ontinue tries again.
  platform::machine().traps().retry([this] { return designer_.start(); });
  throw platform::ProgramEnd{0};
}

}  // namespace tav
