// The characters that may be typed into a form (text entry and the fill-out of text fields),
// into numeric fields and into form file names.
#pragma once

#include <string>

namespace form {

// Blank, digits, ". , $ -", the capitals in keyboard order, the small letters, the signs,
// and the double quote.
const std::string& textTypingSet();
// The first 15 of the text set (blank, the digits, ". , $ -") and the double quote.
const std::string& numericTypingSet();
// The text set without its leading blank and without the double quote.
const std::string& fileNameTypingSet();

}  // namespace form
