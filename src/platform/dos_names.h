// DOS file-name rules for the drive mapping: which texts may name a file, which host names a
// directory search may list (8.3 names), wildcard patterns with DOS matching, and the
// translation between DOS names (code page 437 bytes) and host names (UTF-8).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace platform::dosnames {

// A path component the programs may use to name a file or directory: not empty, no control
// characters, none of  " * ? < > | :  and not made of dots only ("." and ".." excepted).
// Length is not limited and blanks are allowed, so that host names longer than 8.3 still
// open when a program is given them (a list name from the command line, a host directory).
bool isComponent(std::string_view name);

// A name a directory search lists: an 8.3 name (1-8 characters, optionally "." and 1-3
// characters) made of letters, digits, the punctuation DOS allows (! # $ % & ' ( ) - @ ^ _ `
// { } ~) and codes 128-255. Case does not matter.
bool is83(std::string_view dosName);

bool hasWildcards(std::string_view name);

// ASCII letters compare without case; every other byte compares as it is.
bool equalsNoCase(std::string_view a, std::string_view b);

// A find pattern as DOS keeps it: an 8-character name field and a 3-character extension
// field, blank-padded, "*" expanded into "?" up to the end of its field. "?" matches any
// character, the padding blank included, so "A?.DAT" matches both "A.DAT" and "AB.DAT", and
// "*" alone matches only names without an extension.
struct Pattern {
  std::array<char, 11> fields{};
};
// nullopt for an empty pattern, one with more than one ".", or characters no 8.3 name holds.
std::optional<Pattern> parsePattern(std::string_view text);
// name: the base and extension of an 8.3 name (or "." / ".." as the base, no extension).
bool matches(const Pattern& pattern, std::string_view base, std::string_view ext);
bool matches(const Pattern& pattern, std::string_view dosName);

// Code page 437 bytes to UTF-8 (ASCII stays as it is).
std::string toHost(std::string_view dosName);
// UTF-8 to code page 437; nullopt when a character has no code (or is a control character,
// or the bytes are no valid UTF-8).
std::optional<std::string> toDos(std::string_view hostName);
// The same, with "?" for each character that has no code: for showing a host directory the
// programs could not name (the "?" then makes any use of the text find nothing).
std::string toDosShown(std::string_view hostName);

}  // namespace platform::dosnames
