// The device queries: the printer status byte and the kind of display adapter.
#pragma once

namespace screen {

// The status a printer number other than 1 reports: busy and timed out, never ready.
inline constexpr int kNoPrinterStatus = 0x01;

// in: the printer number (1 = LPT1); out: its status byte (bit 0 time-out, 3 I/O error,
// 4 selected, 5 out of paper, 6 acknowledge, 7 not busy).
void PRNSTAT(int& printer);

// The display kind 1-7 (7 colour VGA, 6 monochrome VGA, ...): 7 on a colour terminal, 6
// otherwise, or the value ZOR_VIDTYPE sets.
int VIDTYPE();

}  // namespace screen
