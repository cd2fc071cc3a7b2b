// How a PC attribute byte looks on a terminal: colours in the terminal's own order, or the
// monochrome rendering (normal, bright, reverse, underline) of a terminal without colours.
#pragma once

#include <cstdint>

namespace platform {

struct AttributeStyle {
  int fg = 7;          // ANSI colour number 0-15 (8-15 bright)
  int bg = 0;          // ANSI colour number 0-7
  bool bold = false;   // monochrome: bright; colour: bright foreground on 8-colour terminals
  bool reverse = false;
  bool underline = false;
  bool blink = false;
  bool invisible = false;  // monochrome: foreground equals background (0, 119): shown blank
  bool operator==(const AttributeStyle&) const = default;
};

// The ANSI colour of a DOS colour: DOS counts blue, green, cyan, red, magenta, brown, grey;
// ANSI counts red, green, yellow, blue, magenta, cyan, white.
int ansiColour(int dosColour);

AttributeStyle colourStyle(std::uint8_t attr);
AttributeStyle monochromeStyle(std::uint8_t attr);

}  // namespace platform
