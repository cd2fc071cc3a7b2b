// ASKGOON, the question between the forms of a print run, and NONAMES, the notice that a list
// or a range holds no names.
#include "lib/minput/minput.h"
#include "platform/machine.h"
#include "tav/tavsubs/tavsubs.h"

namespace tav {

void ASKGOON(std::string& answer) {
  platform::Machine& machine = platform::machine();
  const platform::Cursor cursor = machine.video().cursor();
  const bool keyWaiting = machine.inkey().has_value();
  if (!keyWaiting && answer != "C") return;
  STATUSMSG("Press:    [C]ontinue,    [N]on-Stop,   or    [Q]uit");
  const std::string key(1, minput::askOneOf("CNQ", kMessageAttr));
  STATUSMSG("");
  answer = key == "Q" ? kQuitAnswer : key;
  machine.video().cursor() = cursor;
}

void NONAMES() {
  STATUSMSG("\xB3 No names found.   Press [Return] to return. \xB3");
  platform::machine().tone(50, 2);
  minput::askKey("", "", "", kMessageAttr);
}

}  // namespace tav
