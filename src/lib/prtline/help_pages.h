// The help screens: HELPPAGES, the designer's two full-screen pages of keys (F1), and KEYHELP,
// the "Editing:  Cursor Keypad" window that both programs show when F1 ends a field while the
// user types. Both leave the screen, the text cursor included, as they found it.
#pragma once

#include <string>
#include <vector>

namespace prtline {

// Shows help page 1 in colour (the attribute the caller's screen is drawn in), waits for a
// key, then page 2 unless that key was Esc, waits again, and restores the screen.
void HELPPAGES(int colour);

// Shows the cursor keypad window over columns 37-80 (the left part of the screen stays
// visible), waits for one key and restores those columns.
void KEYHELP();

// The pages' lines as code page 437 text: page 1 or 2, 25 lines of 80 characters each.
const std::vector<std::string>& helpPage(int page);

}  // namespace prtline
