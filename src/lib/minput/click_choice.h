// The choices of a single-key question as they stand on the screen, for the mouse: a click on
// "[A]dd Name", "[Y]es", "Q]uit" (a frame's title cuts its "[" off) or on the letter of
// "(Y/N)" is that letter, when the question takes it. A choice runs from its letter (or its
// "[") over the word after "]" and the further words that start with a capital and follow
// after one blank ("[R]un TEB", "[P]rint Form"), up to the next choice or two blanks. A
// click on "[Return]" or "[Esc]" is that key (13, 27), which every question takes.
#pragma once

#include <optional>
#include <string_view>

namespace minput {

// row: the screen row's characters (column 1 first); col: the column clicked (1-based);
// allowed: the letters the question takes. The letter, or 13 or 27.
std::optional<char> clickedChoice(std::string_view row, int col, std::string_view allowed);

}  // namespace minput
