// The message box questions answered with one letter (the field type, the formula's function,
// format and decimals, whether to save the formulas): the box, then the single-key prompt
// until one of the letters or Esc.
#pragma once

#include <optional>
#include <string>

#include "lib/form/display_colours.h"

namespace teb {

// Shows the box and waits for one of allowed (capitals; typed letters are raised) or Esc,
// which gives nothing. A start letter is shown at the prompt in attribute 15 and is the
// answer Enter gives; without one, Enter is ignored like every other key.
std::optional<char> askLetter(const form::DisplayColours& colours, const std::string& title,
                              const std::string& prompt, const std::string& hint,
                              const std::string& allowed, char start = 0);

}  // namespace teb
