// MSGBOX, the list program's framed question box: a window over rows 9-13, columns 21-59, a
// chime, a first line (the title), a second line (the prompt) and a third line shown as a
// hint in square brackets on the lower frame. The box is left on the screen; the caller
// restores or redraws what was under it.
#pragma once

#include <string>

#include "tav/list/list_colours.h"

namespace tav {

// The answer passed in as kNoWait draws the box and returns at once with an empty answer
// (the caller reads the key itself). Otherwise the box waits for one of the allowed keys
// (letters made capitals) and returns it in answer; Esc or F10 returns kEscAnswer.
inline constexpr const char* kNoWait = "-1";
inline constexpr const char* kEscAnswer = "\x1b";

void MSGBOX(const ListColours& colours, std::string& answer, const std::string& allowed,
            const std::string& first, const std::string& second, const std::string& third);

}  // namespace tav
