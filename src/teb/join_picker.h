// The join picker of Alt-J: a window of every line and block character, in which the user
// moves a highlight with the cursor keys and picks one with Enter. It remembers its position
// and the last character picked for the whole run (JoinPicker in designer.h), and shows that
// character in its heading.
#pragma once

#include <optional>

#include "lib/form/display_colours.h"
#include "teb/designer.h"

namespace teb {

// Shows the picker over rows 13-23 and lets the user pick: the character under the highlight
// at Enter (whatever the cell holds, a blank included), or nothing after Esc (then the last
// pick is remembered as 0). The position is remembered either way.
std::optional<unsigned char> pickJoinCharacter(const form::DisplayColours& colours,
                                               JoinPicker& picker);

}  // namespace teb
