// The small letters of code page 437 and their capitals.
#include "platform/text/cp437_case.h"

#include "platform/text/ascii_case.h"

namespace platform {

namespace {

struct CasePair {
  unsigned char small;
  unsigned char capital;
};

// The accented letters of code page 437 that have a capital in it.
constexpr CasePair kPairs[] = {
    {0x87, 0x80},  // ç Ç
    {0x81, 0x9A},  // ü Ü
    {0x82, 0x90},  // é É
    {0x84, 0x8E},  // ä Ä
    {0x86, 0x8F},  // å Å
    {0x91, 0x92},  // æ Æ
    {0x94, 0x99},  // ö Ö
    {0xA4, 0xA5},  // ñ Ñ
};

}  // namespace

char upperCp437(char c) {
  const auto code = static_cast<unsigned char>(c);
  for (const CasePair& p : kPairs) {
    if (p.small == code) return static_cast<char>(p.capital);
  }
  return upperAscii(c);
}

std::string upperCp437(std::string_view s) {
  std::string up(s);
  for (char& c : up) c = upperCp437(c);
  return up;
}

}  // namespace platform
