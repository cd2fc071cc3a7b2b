// F8: the list program started in place of the designer. It is looked up beside the running
// designer (never in the current directory, so a folder of forms cannot plant a program);
// the messages keep the program's DOS name.
#include "platform/machine.h"
#include "teb/designer.h"
#include "teb/message_box.h"

namespace teb {

void Designer::runListProgram() {
  if (!listProgram_.exists()) {
    showNotice(colours, "TAV.Exe not found on this drive/dir");
    return;
  }
  showMessageBox(colours, "Run TAV?  Are you sure?", kYesNoPrompt, "");
  const platform::Key answer = platform::machine().getKey();
  if (answer.ch != 'Y' && answer.ch != 'y') return;
  // Nothing is open between commands, so nothing needs closing. A start that fails goes
  // through the trap, whose [C]ontinue tries again.
  platform::machine().traps().retry([this] { return listProgram_.start(); });
  throw platform::ProgramEnd{0};
}

}  // namespace teb
