// DOS file-name rules: valid names, 8.3 names, patterns, and the code page translation.
#include "platform/dos_names.h"

#include "platform/text/ascii_case.h"

#include <cstdint>

#include "platform/text/cp437.h"
#include "platform/text/utf8.h"

namespace platform::dosnames {

namespace {

// The path separators are missing here because isComponent tests for them on its own.
constexpr std::string_view kNeverInName = "\"*?<>|:";
// Blank, "+", "," and ";" are absent, so "MY FILE" passes isComponent but not is83: it can be
// opened by name yet is not listed by a wildcard search.
constexpr std::string_view k83Punctuation = "!#$%&'()-@^_`{}~";

bool isControl(unsigned char c) { return c < 32 || c == 127; }

bool is83Char(unsigned char c) {
  if (c >= 128) return true;
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  return k83Punctuation.find(static_cast<char>(c)) != std::string_view::npos;
}

char upper(char c) { return upperAscii(c); }

// Splits "BASE.EXT" at its one dot; false when there are two or more.
bool splitName(std::string_view name, std::string_view& base, std::string_view& ext) {
  const auto dot = name.find('.');
  if (dot == std::string_view::npos) {
    base = name;
    ext = {};
    return true;
  }
  // A second dot leaves base and ext unset, so ".." cannot be split; a caller that wants to match
  // it passes it as the base with an empty extension.
  if (name.find('.', dot + 1) != std::string_view::npos) return false;
  base = name.substr(0, dot);
  ext = name.substr(dot + 1);
  return true;
}

// Fills one field of a pattern; characters beyond the field's width are dropped as DOS does.
bool fillField(std::string_view text, char* field, std::size_t width) {
  std::size_t at = 0;
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (ch == '*') {
      while (at < width) field[at++] = '?';
      continue;  // anything after "*" in a field is ignored
    }
    if (ch != '?' && !is83Char(c)) return false;
    // Patterns are stored in upper case because fieldMatches folds only the name.
    if (at < width) field[at++] = upper(ch);
  }
  while (at < width) field[at++] = ' ';
  return true;
}

bool fieldMatches(const char* pattern, std::string_view name, std::size_t width) {
  for (std::size_t i = 0; i < width; ++i) {
    // A short name reads as blank-padded, mirroring the padding fillField writes; this lets "?"
    // match past the end of the name.
    const char have = i < name.size() ? upper(name[i]) : ' ';
    if (pattern[i] != '?' && pattern[i] != have) return false;
  }
  return true;
}

// The code page 437 byte of a host character, or -1 (control characters have none here).
int dosCode(char32_t cp) {
  if (cp < 128) return isControl(static_cast<unsigned char>(cp)) ? -1 : static_cast<int>(cp);
  const int code = unicodeToCp437(cp);
  return code < 128 ? -1 : code;  // the glyphs of 1-31 and 127 stand for control codes
}

}  // namespace

bool isComponent(std::string_view name) {
  if (name.empty()) return false;
  bool allDots = true;
  for (const char ch : name) {
    const auto c = static_cast<unsigned char>(ch);
    if (isControl(c) || kNeverInName.find(ch) != std::string_view::npos) return false;
    if (ch == '/' || ch == '\\') return false;
    if (ch != '.') allDots = false;
  }
  // "..." is refused, so stripping trailing dots from an accepted name never leaves an empty one.
  return !allDots || name == "." || name == "..";
}

bool is83(std::string_view dosName) {
  std::string_view base;
  std::string_view ext;
  if (!splitName(dosName, base, ext)) return false;
  // An empty base fails, so ".TXT" is no 8.3 name; the directory scan removes a leading dot before
  // asking.
  if (base.empty() || base.size() > 8 || ext.size() > 3) return false;
  if (dosName.back() == '.') return false;  // "NAME." is not how a directory holds a name
  for (const char ch : dosName) {
    if (ch != '.' && !is83Char(static_cast<unsigned char>(ch))) return false;
  }
  return true;
}

bool hasWildcards(std::string_view name) {
  return name.find_first_of("*?") != std::string_view::npos;
}

// Sizes are in bytes, and host names arrive as UTF-8, so accented letters that differ only in case
// do not match.
bool equalsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (upper(a[i]) != upper(b[i])) return false;
  }
  return true;
}

std::optional<Pattern> parsePattern(std::string_view text) {
  std::string_view base;
  std::string_view ext;
  if (text.empty() || !splitName(text, base, ext)) return std::nullopt;
  Pattern p;
  // Fields 0-7 hold the base and 8-10 the extension. "*.*" gives eleven "?" and so also matches
  // names without an extension, while "*" leaves three blanks there.
  if (!fillField(base, p.fields.data(), 8) || !fillField(ext, p.fields.data() + 8, 3)) {
    return std::nullopt;
  }
  return p;
}

bool matches(const Pattern& pattern, std::string_view base, std::string_view ext) {
  // fieldMatches looks no further than the width, so without this test "LONGNAME1" would match the
  // pattern "LONGNAME".
  if (base.size() > 8 || ext.size() > 3) return false;
  return fieldMatches(pattern.fields.data(), base, 8) &&
         fieldMatches(pattern.fields.data() + 8, ext, 3);
}

bool matches(const Pattern& pattern, std::string_view dosName) {
  std::string_view base;
  std::string_view ext;
  return splitName(dosName, base, ext) && matches(pattern, base, ext);
}

// Control bytes pass through unchanged; path resolution has already refused them through
// isComponent.
std::string toHost(std::string_view dosName) {
  std::string out;
  out.reserve(dosName.size());
  for (const char ch : dosName) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 128) {
      out += ch;
    } else {
      appendUtf8(out, cp437ToUnicode(c));
    }
  }
  return out;
}

std::optional<std::string> toDos(std::string_view hostName) {
  std::string out;
  out.reserve(hostName.size());
  std::size_t pos = 0;
  while (pos < hostName.size()) {
    char32_t cp = 0;
    if (!nextUtf8(hostName, pos, cp)) return std::nullopt;
    const int code = dosCode(cp);
    // One character without a code rejects the whole name, since a partial translation would not
    // lead back to the same host file.
    if (code < 0) return std::nullopt;
    out += static_cast<char>(static_cast<unsigned char>(code));
  }
  return out;
}

std::string toDosShown(std::string_view hostName) {
  std::string out;
  std::size_t pos = 0;
  while (pos < hostName.size()) {
    char32_t cp = 0;
    if (!nextUtf8(hostName, pos, cp)) {
      ++pos;  // a stray byte
      out += '?';
      continue;
    }
    const int code = dosCode(cp);
    out += code < 0 ? '?' : static_cast<char>(static_cast<unsigned char>(code));
  }
  return out;
}

}  // namespace platform::dosnames
