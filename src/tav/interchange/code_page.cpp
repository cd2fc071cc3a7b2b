// Code page 437 and UTF-8 through iconv, a character at a time (with a cache) so that one
// character iconv cannot take costs only that character.
#include "tav/interchange/code_page.h"

#include <iconv.h>
#include <locale.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <unordered_map>

#include "platform/text/utf8.h"

namespace interchange {

namespace {

// Transliteration follows the thread's LC_CTYPE: C.UTF-8 for the time of a conversion.
class CtypeScope {
 public:
  // The locale is made once and kept for the life of the program. uselocale switches the calling
  // thread only, so other threads keep theirs. If C.UTF-8 cannot be had, old_ stays 0 and the
  // conversion runs under the thread's current locale.
  CtypeScope() {
    static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    if (utf8 != static_cast<locale_t>(0)) old_ = uselocale(utf8);
  }
  ~CtypeScope() {
    // old_ is 0 when the constructor switched nothing, so there is nothing to put back.
    if (old_ != static_cast<locale_t>(0)) uselocale(old_);
  }
  CtypeScope(const CtypeScope&) = delete;
  CtypeScope& operator=(const CtypeScope&) = delete;

 private:
  locale_t old_ = static_cast<locale_t>(0);
};

// Converts all of in; false when iconv stopped (unknown set, bytes not of it).
bool convert(const char* to, const char* from, std::string_view in, std::string& out) {
  // Declared first so that it covers iconv_open and every iconv call, and is undone on each way
  // out.
  const CtypeScope ctype;
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  out.clear();
  // A copy, because iconv takes a pointer to non-const input.
  std::string src(in);
  char* ip = src.data();
  std::size_t il = src.size();
  bool ok = true;
  std::array<char, 256> buf{};
  while (il > 0) {
    char* op = buf.data();
    std::size_t ol = buf.size();
    const std::size_t r = iconv(cd, &ip, &il, &op, &ol);
    // Appended before the error test, so a full buffer (E2BIG) loses nothing and the loop goes on
    // with the remaining input. After a real error out holds the part converted so far, which
    // callers must replace.
    out.append(buf.data(), static_cast<std::size_t>(op - buf.data()));
    if (r == static_cast<std::size_t>(-1) && errno != E2BIG) {
      ok = false;
      break;
    }
  }
  iconv_close(cd);
  return ok;
}

// Typographic punctuation other programs write, in its ASCII form: the typewriter's
// characters a list's user would have typed.
const char* asciiPunctuation(char32_t cp) {
  switch (cp) {
    case 0x2018: case 0x2019: case 0x201A: case 0x201B: case 0x2032: return "'";
    case 0x201C: case 0x201D: case 0x201E: case 0x201F: case 0x2033: return "\"";
    case 0x2010: case 0x2011: case 0x2012: case 0x2013: case 0x2014: case 0x2015:
    case 0x2212: return "-";
    case 0x20AC: return "EUR";
    case 0x2026: return "...";
    case 0x2022: return "*";
    case 0x2039: return "<";
    case 0x203A: return ">";
    case 0x02C6: return "^";
    case 0x02DC: return "~";
    case 0x2122: return "TM";
    default: return nullptr;
  }
}

// The 437 text of one character beyond ASCII; "?" when it has none.
const std::string& charTo437(char32_t cp) {
  static std::unordered_map<char32_t, std::string> cache;
  auto it = cache.find(cp);
  if (it != cache.end()) return it->second;
  if (const char* ascii = asciiPunctuation(cp)) return cache.emplace(cp, ascii).first->second;
  std::string utf8, out;
  platform::appendUtf8(utf8, cp);
  if (!convert("CP437//TRANSLIT", "UTF-8", utf8, out) || out.empty()) out = "?";
  return cache.emplace(cp, out).first->second;
}

}  // namespace

bool isUtf8(std::string_view bytes) {
  std::size_t i = 0;
  char32_t cp = 0;
  while (i < bytes.size()) {
    if (!platform::nextUtf8(bytes, i, cp)) return false;
  }
  return true;
}

std::string latin1ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  // The cast matters where char is signed: byte E9 must become code point 233, not a negative
  // value.
  for (const char c : bytes) platform::appendUtf8(out, static_cast<unsigned char>(c));
  return out;
}

bool charsetToUtf8(const std::string& charset, std::string_view bytes, std::string& out) {
  // On failure out may hold part of a conversion; the Latin-1 reading below overwrites it.
  if (convert("UTF-8", charset.c_str(), bytes, out) && isUtf8(out)) return true;
  out = latin1ToUtf8(bytes);
  return false;
}

std::string utf8To437(std::string_view utf8) {
  std::size_t unheld = 0;
  return utf8To437(utf8, unheld);
}

std::string utf8To437(std::string_view utf8, std::size_t& unheld) {
  unheld = 0;
  std::string out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    char32_t cp = 0;
    if (!platform::nextUtf8(utf8, i, cp)) {
      ++i;  // a stray byte
      out += '?';
      ++unheld;
    } else if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else {
      const std::string& held = charTo437(cp);
      if (held == "?") ++unheld;
      out += held;
    }
  }
  return out;
}

std::string cp437ToUtf8(std::string_view cp437) {
  // Filled on the first call with one conversion for each high code, then only looked up: code 130
  // is at index 2.
  static const std::array<std::string, 128> high = [] {
    std::array<std::string, 128> t;
    for (int c = 128; c < 256; ++c) {
      const char byte = static_cast<char>(c);
      std::string out;
      if (!convert("UTF-8", "CP437", std::string_view(&byte, 1), out)) out = "?";
      t[static_cast<std::size_t>(c - 128)] = out;
    }
    return t;
  }();
  std::string out;
  out.reserve(cp437.size());
  for (const char ch : cp437) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 128) {
      out += ch;
    } else {
      out += high[c - 128];
    }
  }
  return out;
}

}  // namespace interchange
