// What every error trap of both programs does the same way: the two-tone alarm when it is
// entered, and waiting for [C]ontinue or [Q]uit once its prompt is shown.
#pragma once

namespace screen {

// 250 Hz then 150 Hz, two clock ticks each.
void trapAlarm();

// Waits for C or Q, in either case; every other key is ignored. True for C.
bool waitForContinue();

}  // namespace screen
