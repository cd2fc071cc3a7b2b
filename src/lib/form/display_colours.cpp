// Choosing the designer's colours from the display kind and the command line.
#include "lib/form/display_colours.h"

namespace form {

bool asksMonochrome(const std::vector<std::string>& args) {
  std::string line;
  for (const std::string& a : args) {
    if (!line.empty()) line += ' ';
    line += a;
  }
  for (char& c : line) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return line.find("/M") != std::string::npos;
}

DisplayColours chooseColours(int vidType, bool monochromeAsked) {
  return DisplayColours{vidType >= 3 && !monochromeAsked ? 1 : 0};
}

}  // namespace form
