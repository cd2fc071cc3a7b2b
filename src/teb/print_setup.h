// What F5 asks and works out before it prints: the print mode, whether the printer on LPT1 is
// ready, how many form lines print, and whether the page goes landscape. The questions are
// message boxes (message_box.h); each returns nothing when the user presses Esc, which ends
// the print command.
#pragma once

#include <optional>
#include <string>

#include "lib/form/display_colours.h"
#include "lib/form/form_grid.h"

namespace teb {

// The mode box: "L" (LaserJet), "O" (Other) or "T" (Translate); asked again until it is one.
std::optional<std::string> askPrintMode(const form::DisplayColours& colours);

// The ready box: D goes on unchecked; Enter reads the printer's status and, while it is busy
// or out of paper, shows the printer-error box and waits for a key before reading it again.
// false after Esc at either box.
bool confirmPrinterReady(const form::DisplayColours& colours);

// The status byte of a printer that takes bytes: not busy (bit 7), paper in (bit 5 clear).
bool printerStatusReady(int status);

// Whether the landscape question is asked: size choice 4 or 5 (the landscape sizes of the
// size menu), or a form wider than the 80 columns of a portrait page.
bool asksLandscape(int sizeChoice, int columns);

// The landscape box: true for Y, false for N.
std::optional<bool> askLandscape(const form::DisplayColours& colours);

}  // namespace teb
