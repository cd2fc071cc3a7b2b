// The designer's colours: bright white on blue when the display adapter can show colours and
// the command line does not ask for black backgrounds with "/M", bright white on black
// otherwise. The attributes follow from the one background colour.
#pragma once

#include <string>
#include <vector>

namespace form {

// Grey on black: cleared screen areas, and the form name once the form has been filled out.
inline constexpr int kPlainAttr = 7;
// Blinking black on grey: the mark at the first corner while a second corner is chosen.
inline constexpr int kAnchorAttr = 240;
// Black on grey: messages and hints on row 25.
inline constexpr int kMessageAttr = 112;

struct DisplayColours {
  int background = 1;  // 1 blue or 0 black

  // The form view and typed text.
  int normal() const { return 16 * background + 15; }
  // Title and status lines, prompts and titles of boxes, marked areas, a field being typed.
  int reverse() const { return 112 + background; }
};

// Whether the command line asks for black backgrounds: "/M" anywhere in it, after leading
// blanks are dropped and small letters raised.
bool asksMonochrome(const std::vector<std::string>& args);

// The colours for a display kind reported by VIDTYPE (3 and above can show colours).
DisplayColours chooseColours(int vidType, bool monochromeAsked);

}  // namespace form
