// Code page 437 letters in Roman-8, and the letters of a name as they print.
#include "lib/prtline/printer_letters.h"

#include "platform/text/cp437.h"
#include "platform/text/roman8.h"

namespace prtline {

namespace {
constexpr unsigned char kFirstHigh = 128;
constexpr unsigned char kFirstPrintable = 32;
}  // namespace

char roman8Letter(unsigned char code) {
  if (code < kFirstHigh) return static_cast<char>(code);
  const int roman8 = platform::unicodeToRoman8High(platform::cp437ToUnicode(code));
  return static_cast<char>(roman8 >= 0 ? roman8 : platform::cp437ToAscii(code));
}

char nameLetterLaser(unsigned char code) {
  return code < kFirstPrintable ? ' ' : roman8Letter(code);
}

char nameLetterPlain(unsigned char code) {
  return code < kFirstPrintable ? ' ' : static_cast<char>(code);
}

}  // namespace prtline
