// The two small text steps the protocol's pieces share: white space cut from both ends (of a
// header's value, an etag, a status line) and ASCII lower case (header names, schemes, hosts).
#pragma once

#include <string>

namespace carddav {

inline std::string trimmed(const std::string& s) {
  const std::size_t start = s.find_first_not_of(" \t\r\n");
  if (start == std::string::npos) return "";
  const std::size_t end = s.find_last_not_of(" \t\r\n");
  return s.substr(start, end - start + 1);
}

inline std::string lowerAscii(std::string s) {
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

}  // namespace carddav
