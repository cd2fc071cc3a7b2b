// Which class a form cell's character belongs to.
#include "lib/form/char_classes.h"

namespace form {

// Sorts a character code into its class by testing ranges that do not overlap, so their order does
// not affect the result; codes outside them, such as 127, are Other.
CharClass classOf(unsigned char code) {
  if (code >= 32 && code <= 126) return CharClass::Text;
  if (code >= 179 && code <= 218) return CharClass::LineDrawing;
  if (code >= 219 && code <= 223) return CharClass::SolidBlock;
  if (code >= kLightShade && code <= kDarkShade) return CharClass::Shade;
  if (code == kContinuousShade) return CharClass::ContinuousShade;
  if (code == kFieldMarker) return CharClass::FieldMarker;
  if (fontMarkerNumber(code) != 0) return CharClass::FontMarker;
  return CharClass::Other;
}

}  // namespace form
