// The designer's message box: every question and notice of the designer, a framed window over
// rows 9-13, columns 21-59 with a shadow of light shade, three short tones, a title, a prompt
// (where the answer is read) and a hint in square brackets. The kinds differ only in what
// happens after the box is drawn.
#pragma once

#include <string>

#include "lib/form/display_colours.h"

namespace teb {

inline constexpr const char* kYesNoPrompt = " Press [Y]es or [N]o  -->  ";
inline constexpr const char* kAnyKeyPrompt = "Press any key to continue. . . ";
inline constexpr const char* kCancelHint = "Esc] = Cancel";

// Draws the box and leaves the text cursor, shown, after the prompt. An empty hint shows none;
// a longer one shows its first 36 characters.
void showMessageBox(const form::DisplayColours& colours, const std::string& title,
                    const std::string& prompt, const std::string& hint);

// The box with the yes/no prompt; waits for Y or N (either case), ignoring every other key.
bool askYesNo(const form::DisplayColours& colours, const std::string& title,
              const std::string& hint = "");

// The box with the any-key prompt; waits for a key.
void showNotice(const form::DisplayColours& colours, const std::string& title);

}  // namespace teb
