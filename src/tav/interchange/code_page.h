// Text between the outside world's UTF-8 and the list's code page 437, through glibc's iconv.
// Characters 437 lacks are transliterated ("ł" to "l", "€" to "EUR") by the rules of the
// C.UTF-8 locale, whatever the user's locale is, so an import gives the same bytes everywhere;
// what cannot be transliterated becomes "?".
#pragma once

#include <string>
#include <string_view>

namespace interchange {

// Whether bytes are well-formed UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF).
bool isUtf8(std::string_view bytes);

// Latin-1 bytes as UTF-8 (every byte is the code point of its value).
std::string latin1ToUtf8(std::string_view bytes);

// Bytes of a named character set (as a vCard's CHARSET parameter names it) as UTF-8; false
// when iconv does not know the set or the bytes are not of it (out is then Latin-1's reading).
bool charsetToUtf8(const std::string& charset, std::string_view bytes, std::string& out);

// UTF-8 as code page 437. Typographic punctuation goes to its ASCII form first (' " - EUR
// ...). A malformed sequence counts as one unknown character ("?").
std::string utf8To437(std::string_view utf8);
// The same, with the count of characters 437 cannot hold even transliterated (each a "?").
std::string utf8To437(std::string_view utf8, std::size_t& unheld);

// Code page 437 as UTF-8: codes 0-127 as ASCII, 128-255 as the characters they stand for.
std::string cp437ToUtf8(std::string_view cp437);

}  // namespace interchange
