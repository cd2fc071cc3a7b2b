// Words of mixed case for the benches that make names as a person types them (the import's
// CSV, the add screen's save): the same words in every run from the same seed.
#pragma once

#include <cstdint>
#include <string>

namespace bench {

inline std::string mixedWord(std::uint32_t& seed, int syllables) {
  static const char* const kParts[] = {"An", "ber", "co", "dal", "er", "fi", "gan", "hol",
                                       "in", "jo", "kel", "li", "mar", "no", "os", "per"};
  std::string w;
  for (int i = 0; i < syllables; ++i) {
    seed = seed * 1664525u + 1013904223u;
    w += kParts[(seed >> 8) % 16];
  }
  return w;
}

}  // namespace bench
