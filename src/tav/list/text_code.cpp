// Short texts kept as they are, longer ones hashed twice.
#include "tav/list/text_code.h"

#include <cstring>
#include <functional>

namespace tav {

namespace {

std::uint64_t fnv1a(std::string_view s) {
  std::uint64_t h = 1469598103934665603ull;
  for (const char c : s) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  return h;
}

}  // namespace

TextCode codeOf(std::string_view text) {
  TextCode c;
  if (text.size() <= 15) {
    char bytes[16] = {};
    std::memcpy(bytes, text.data(), text.size());
    bytes[15] = static_cast<char>(text.size());
    std::memcpy(&c.a, bytes, 8);
    std::memcpy(&c.b, bytes + 8, 8);
    return c;
  }
  // The top bit of the length byte set: never the code of a short text (length <= 15).
  c.a = std::hash<std::string_view>{}(text);
  c.b = fnv1a(text) | (std::uint64_t{0x80} << 56);
  return c;
}

}  // namespace tav
