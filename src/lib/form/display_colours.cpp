// Choosing the designer's colours from the display kind and the command line.
#include "lib/form/display_colours.h"

#include "platform/text/ascii_case.h"

namespace form {

bool asksMonochrome(const std::vector<std::string>& args) {
  std::string line;
  for (const std::string& a : args) {
    if (!line.empty()) line += ' ';
    line += a;
  }
  line = platform::upperAscii(line);
  return line.find("/M") != std::string::npos;
}

DisplayColours chooseColours(int vidType, bool monochromeAsked) {
  return DisplayColours{vidType >= 3 && !monochromeAsked ? 1 : 0};
}

}  // namespace form
