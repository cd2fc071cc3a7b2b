// How header and field names compare.
#include "tav/interchange/source_name.h"

namespace interchange {

// Builds the comparison form one byte at a time: bytes of 128 and up pass unchanged, so accented
// capitals stay distinct from small ones.
std::string normalName(std::string_view name) {
  std::string n;
  for (const char ch : name) {
    const auto c = static_cast<unsigned char>(ch);
    if (c >= 'A' && c <= 'Z') {
      n += static_cast<char>(c - 'A' + 'a');
    } else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c >= 128) {
      n += ch;
    }
  }
  return n;
}

}  // namespace interchange
