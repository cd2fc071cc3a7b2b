// The chime both programs sound when a message box opens: three short rising tones.
#pragma once

namespace screen {

// 1500, 1850 and 2200 Hz, a tenth of a clock tick each.
void messageChime();

}  // namespace screen
