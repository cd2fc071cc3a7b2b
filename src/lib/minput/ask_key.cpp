// ASKKEY: one key out of a small set, through a one-character field of FLDINPUT.
#include "lib/minput/minput.h"

namespace minput {

void ASKKEY(std::string& answer, const std::string& allowed, std::string& exitKeys, int& colour) {
  const std::string exitList = exitKeys;
  const std::string current = answer;
  for (;;) {
    // "" waits without showing anything: FLDINPUT's key-only mode.
    answer = current.empty() ? std::string(1, '\0') : current;
    exitKeys = exitList;
    // The field appends a Tab to what it may take; a Tab is still no answer, so the field
    // is asked again with the current answer, as for any other key that is not allowed.
    std::string fieldAllowed = allowed;
    std::string noMask;
    int length = 1;
    int key = -32;  // blank fill, capitals
    FLDINPUT(answer, fieldAllowed, exitKeys, noMask, length, key, colour);
    const bool allowedKey = answer.size() == 1 && allowed.find(answer[0]) != std::string::npos;
    if (allowedKey || key > 0) return;
  }
}

}  // namespace minput
