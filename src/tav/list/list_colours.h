// The list program's colour set, fixed at start-up and used by all of its screens: bright
// white text with light cyan highlights on blue on a colour display, bright white with grey
// highlights on black on a monochrome one or when the command line asks for "/M".
#pragma once

namespace tav {

struct ListColours {
  int foreground = 15;
  int background = 1;
  int highlight = 11;  // the highlight foreground

  int NORMATTR() const { return (background & 7) * 16 + foreground; }
  int REVATTR() const { return (foreground & 7) * 16 + background; }
  int HIATTR() const { return (background & 7) * 16 + highlight; }

  static constexpr ListColours colour() { return ListColours{15, 1, 11}; }
  static constexpr ListColours monochrome() { return ListColours{15, 0, 7}; }
  // The set for a display kind reported by VIDTYPE (3 and above can show colours).
  static constexpr ListColours choose(int vidType, bool monochromeAsked) {
    return vidType > 2 && !monochromeAsked ? colour() : monochrome();
  }
};

// Black on grey: messages on row 25 and the title bar.
inline constexpr int kMessageAttr = 112;

}  // namespace tav
