// PC attributes onto terminal colours and the monochrome rendering.
#include "platform/attribute_style.h"

namespace platform {

int ansiColour(int dosColour) {
  static constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return kAnsi[dosColour & 7] + (dosColour & 8);
}

AttributeStyle colourStyle(std::uint8_t attr) {
  AttributeStyle s;
  s.fg = ansiColour(attr & 15);
  s.bg = ansiColour((attr >> 4) & 7);
  s.bold = (attr & 8) != 0;
  s.blink = (attr & 128) != 0;
  return s;
}

AttributeStyle monochromeStyle(std::uint8_t attr) {
  // The monochrome adapter's reading of an attribute: 7 normal, 15 bright, 112 reverse,
  // 1 underlined; colour attributes read by which of the two is lighter. A cell whose
  // foreground is its background shows nothing, as on a colour screen: 0 is black, 119 a
  // grey bar, whatever the cell holds (STATUSMSG hides an old line that way).
  AttributeStyle s;
  const int fg = attr & 7;
  const int bg = (attr >> 4) & 7;
  s.bold = (attr & 8) != 0;
  s.blink = (attr & 128) != 0;
  if (fg == bg && !s.bold) {
    s.invisible = true;
    s.reverse = bg != 0;
  } else {
    s.reverse = bg > fg;
    s.underline = fg == 1 && bg == 0;
  }
  s.fg = 7;
  s.bg = 0;
  return s;
}

}  // namespace platform
