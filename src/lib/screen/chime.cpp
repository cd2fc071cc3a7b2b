// The message-box chime.
#include "lib/screen/chime.h"

#include "platform/machine.h"

namespace screen {

void messageChime() {
  platform::Machine& machine = platform::machine();
  for (const int hz : {1500, 1850, 2200}) machine.tone(hz, 0.1);
}

}  // namespace screen
