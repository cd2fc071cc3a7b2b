// The classes of form cells. Everything on a form is a character: the printers, the preview,
// the fill-out and the formulas find lines, shades, markers and fields by the class of the
// character a cell holds, so the codes here are the form's vocabulary.
#pragma once

namespace form {

enum class CharClass {
  Text,             // 32-126: printed unchanged
  LineDrawing,      // 179-218: ruled lines, corners, tees and crosses of every style
  SolidBlock,       // 219-223: thick rules and block areas
  Shade,            // 176-178: shaded areas, light to dark
  ContinuousShade,  // 240: the two ends of a span shaded as a whole, text included
  FontMarker,       // 147-166: marker k = code - 146 sends printer code k
  FieldMarker,      // 250: a fill-in field (250, type letter, then 250s)
  Other,            // controls and the rest of the upper half
};

inline constexpr unsigned char kLightShade = 176;
inline constexpr unsigned char kMediumShade = 177;
inline constexpr unsigned char kDarkShade = 178;
inline constexpr unsigned char kContinuousShade = 240;
inline constexpr unsigned char kFieldMarker = 250;
inline constexpr unsigned char kFirstFontMarker = 147;
inline constexpr unsigned char kLastFontMarker = 166;
inline constexpr int kFontMarkers = 20;

CharClass classOf(unsigned char code);

// The end of the text space of a text entry: any line, block, shade or marker character
// (every code of 127 or above), so that typed text stays inside its box.
constexpr bool isBoxBoundary(unsigned char code) { return code >= 127; }

// The marker number 1-20 of a font marker, else 0.
constexpr int fontMarkerNumber(unsigned char code) {
  return code >= kFirstFontMarker && code <= kLastFontMarker ? code - (kFirstFontMarker - 1) : 0;
}
// The font marker of number k (1-20).
constexpr unsigned char fontMarker(int k) {
  return static_cast<unsigned char>(kFirstFontMarker - 1 + k);
}

// The next shade darkness: light, medium, dark, light again.
constexpr unsigned char nextShade(unsigned char shade) {
  return shade >= kLightShade && shade < kDarkShade ? static_cast<unsigned char>(shade + 1)
                                                    : kLightShade;
}

}  // namespace form
