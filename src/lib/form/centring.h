// Centring a text in its space (Alt-C while typing text or filling out a field, in both
// programs).
#pragma once

#include <string>

namespace form {

// The text centred in width cells: its leading and trailing blanks removed, half the room
// left put in front (a half rounded to the even neighbour), then cut or padded to width.
std::string centredText(const std::string& text, int width);

}  // namespace form
