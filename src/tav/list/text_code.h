// A text as a fixed-size code, for the commands that compare the texts of a full list
// (doubles, keys) without holding them: the text itself up to 15 bytes (with its length),
// else two independent 64-bit hashes of it, 128 bits, so that two different texts share a
// code far less often than a disk returns a wrong byte.
#pragma once

#include <cstdint>
#include <string_view>

namespace tav {

struct TextCode {
  std::uint64_t a = 0, b = 0;
  bool operator==(const TextCode&) const = default;
};

TextCode codeOf(std::string_view text);

}  // namespace tav
