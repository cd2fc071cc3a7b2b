// The boxes that tell at start-up what was put right of a change or an import a stopped
// program left half done (the repairs themselves: list/list_repair.h).
#include "platform/machine.h"
#include "tav/list/list_repair.h"
#include "tav/list_program.h"
#include "tav/tavsubs/msg_box.h"

namespace tav {

void ListProgram::repairCutOffChange() {
  if (!finishCutOffChange(data, list)) return;
  std::string answer = kNoWait;
  MSGBOX(colours, answer, "", "The list's last change was cut off.",
         "It is finished now.  Press a key . . ",
         list.LISTNAME + ".IDX made again from the names");
  platform::machine().getKey();
}

void ListProgram::finishCutOffImport() {
  const ReplaceFound found = tav::finishCutOffImport(list.LISTNAME);
  if (found == ReplaceFound::Nothing) return;
  const bool failed = found == ReplaceFound::Failed;
  std::string answer = kNoWait;
  MSGBOX(colours, answer, "", "The list's last import was cut off.",
         failed ? "It could not be put right.  Press a key" : "It is put right now.  Press a key . . ",
         failed                          ? "tav --check names what is wrong"
         : found == ReplaceFound::Finished ? "The list is the imported one"
                                           : "The list is as it was before it");
  platform::machine().getKey();
}

}  // namespace tav
