// STRIPCHR, STRIPRNG and PLAINTXT: removing characters in place and plain look-alikes for
// the graphic characters of code page 437.
#include "lib/screen/strings.h"

#include <array>

namespace screen {

namespace {

// Removes, in place, every character for which drop(code) holds: each one found moves the
// rest of the text one place left and the length shrinks by one; the scan goes on from the
// same place, so runs go too. Characters past the new length stay as the moves left them.
template <typename Drop>
int stripInPlace(std::string& text, Drop drop) {
  std::size_t length = text.size();
  std::size_t i = 0;
  while (i < length) {
    if (drop(static_cast<unsigned char>(text[i]))) {
      for (std::size_t j = i; j + 1 < length; ++j) text[j] = text[j + 1];
      --length;
    } else {
      ++i;
    }
  }
  return static_cast<int>(length);
}

constexpr std::array<char, 256> plainTable() {
  std::array<char, 256> t{};
  for (int c = 0; c < 256; ++c) {
    char out = ' ';
    if (c >= 32 && c <= 175) {
      out = static_cast<char>(c);
    } else if ((c >= 179 && c <= 182) || c == 185 || c == 186 || c == 195 || c == 198 || c == 199 ||
               c == 204 || (c >= 219 && c <= 223)) {
      out = '|';
    } else if (c == 196) {
      out = '-';
    } else if (c == 205) {
      out = '=';
    } else if (c >= 183 && c <= 218) {
      out = '+';
    }
    t[static_cast<std::size_t>(c)] = out;
  }
  return t;
}

constexpr std::array<char, 256> kPlain = plainTable();

}  // namespace

void STRIPCHR(std::string& text, const std::string& chars, int& length) {
  if (chars.empty()) {
    length = static_cast<int>(text.size());
    return;
  }
  const auto target = static_cast<unsigned char>(chars[0]);
  length = stripInPlace(text, [target](unsigned char c) { return c == target; });
}

void STRIPRNG(std::string& text, int low, int high, int& length) {
  const auto lo = static_cast<unsigned char>(low & 0xFF);
  const auto hi = static_cast<unsigned char>(high & 0xFF);
  length = stripInPlace(text, [lo, hi](unsigned char c) { return c >= lo && c <= hi; });
}

void PLAINTXT(std::string& text) {
  for (char& c : text) c = kPlain[static_cast<unsigned char>(c)];
}

}  // namespace screen
