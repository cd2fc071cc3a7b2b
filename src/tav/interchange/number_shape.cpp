// Phone and zip characters.
#include "tav/interchange/number_shape.h"

#include <algorithm>


namespace interchange {

namespace {

// Plain ASCII ranges, whatever the locale: the bytes of a multi-byte UTF-8 character are neither
// digit nor letter, so phones and zips lose them.
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Where an extension begins ("ext", "x" before a digit, ";ext="), or npos.
std::size_t extensionAt(std::string_view lower) {
  // Starts at 1 because each test looks at the character before.
  for (std::size_t i = 1; i < lower.size(); ++i) {
    const char before = lower[i - 1];
    if (lower.substr(i).starts_with("ext") && !isLetter(before)) return i;
    // A digit must follow, so the "x" of "800 xray" stays part of the number while "0199 x. 12" is
    // cut.
    if (lower[i] == 'x' && (before == ' ' || isDigit(before))) {
      std::size_t j = i + 1;
      while (j < lower.size() && (lower[j] == '.' || lower[j] == ' ')) ++j;
      if (j < lower.size() && isDigit(lower[j])) return i;
    }
  }
  return std::string_view::npos;
}

}  // namespace

std::string phoneCharacters(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  std::string_view t(lower);
  const std::size_t start = t.find_first_not_of(' ');
  if (start == std::string_view::npos) return {};
  t.remove_prefix(start);
  if (t.starts_with("tel:")) t.remove_prefix(4);
  // With no extension the length is npos, which keeps the whole text.
  t = t.substr(0, extensionAt(t));
  // The letters as written (a vanity number), at the same places in text as in lower.
  const std::size_t from = static_cast<std::size_t>(t.data() - lower.data());
  const bool plus = !t.empty() && t[0] == '+';
  std::string chars;
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (isDigit(t[i]) || isLetter(t[i])) chars += text[from + i];
  }
  const auto digits = static_cast<std::size_t>(std::count_if(chars.begin(), chars.end(), isDigit));
  // "+1 312 555 0100" gives 11 digits and loses the 1, as does "1-312-555-0100". A bare
  // "13125550100" keeps all eleven, having neither a plus nor a separator after the 1.
  const bool usCode = chars.size() == 11 && digits == 11 && chars[0] == '1' &&
                      (plus || (t.size() > 1 && !isDigit(t[1])));
  if (usCode) return chars.substr(1);
  return plus ? "+" + chars : chars;
}

// Letters keep their case: "K1A 0B1" becomes "K1A0B1".
std::string zipCharacters(std::string_view text) {
  std::string chars;
  for (const char c : text) {
    if (isDigit(c) || isLetter(c)) chars += c;
  }
  return chars;
}

// With 9 positions, a first group of 5 and partOk, 5 or 9 digits pass and 7 do not. Empty text
// passes a plain mask.
bool fillsMask(std::string_view characters, int positions, int firstGroup, bool plain,
               bool partOk) {
  const auto n = static_cast<int>(characters.size());
  if (plain) return n <= positions;
  if (!std::all_of(characters.begin(), characters.end(), isDigit)) return false;
  return n == positions || (partOk && n == firstGroup);
}

}  // namespace interchange
