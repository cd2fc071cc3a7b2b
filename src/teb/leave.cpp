// Esc and Q: leaving the designer, after the offer to save and the leave box.
#include "platform/machine.h"
#include "teb/designer.h"
#include "teb/message_box.h"

namespace teb {

void Designer::leave() {
  if (!askYesNo(colours, "Exit to DOS?  Are you Sure?")) return;
  platform::Video& video = platform::machine().video();
  video.clear(form::kPlainAttr);
  video.cursor().row = 22;
  video.cursor().col = 1;
  video.cursor().visible = true;
  throw platform::ProgramEnd{0};
}

}  // namespace teb
