// Deterministic mutations of seed inputs, in the manner of libFuzzer's own: bytes changed,
// inserted, erased, copied about, set to the values the file formats care about, pieces of
// another seed spliced in, the input cut or lengthened. The normal test run feeds every fuzz
// entry point its seeds and a few thousand of these, so a fault a fuzzer once found stays
// found without clang.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace fuzzsupport {

class Mutator {
 public:
  explicit Mutator(std::uint64_t seed) : rng_(seed) {}

  std::size_t below(std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(rng_() % n); }

  // One to four mutations of input; others are the seeds to splice from. The result is kept
  // under maxSize bytes, as a fuzzer's -max_len would.
  void mutate(std::string& input, const std::vector<std::string>& others, std::size_t maxSize) {
    const std::size_t changes = 1 + below(4);
    for (std::size_t c = 0; c < changes; ++c) mutateOnce(input, others);
    if (input.size() > maxSize) input.resize(maxSize);
  }

 private:
  char anyByte() { return static_cast<char>(below(256)); }

  // Bytes that mean something to one reader or another: line ends, DOS end of file, the mask
  // dot, ESC and the sequence bytes, digits, signs, blanks, quotes, path separators, and
  // the extremes of one- and two-byte numbers.
  char specialByte() {
    static const char kBytes[] = {'\0', '\r', '\n', '\x1a', '\xFA', '\x1b', '[', 'O', ';', '~',
                                  '0',  '9',  '-',  ' ',    '"',    ',',    '\\', '/', '.', '*',
                                  '?',  '=',  'R',  '\x7f', '\x80', '\xFF', '|', 'D', '\xC3'};
    return kBytes[below(sizeof kBytes)];
  }

  void mutateOnce(std::string& b, const std::vector<std::string>& others) {
    const std::size_t size = b.size();
    switch (below(10)) {
      case 0:  // any byte
        if (size > 0) b[below(size)] = anyByte();
        break;
      case 1:  // a special byte
        if (size > 0) b[below(size)] = specialByte();
        break;
      case 2: {  // a bit
        if (size > 0) b[below(size)] ^= static_cast<char>(1 << below(8));
        break;
      }
      case 3: {  // bytes inserted
        std::string junk(1 + below(16), '\0');
        for (char& j : junk) j = below(2) ? specialByte() : anyByte();
        b.insert(below(size + 1), junk);
        break;
      }
      case 4: {  // a range erased
        if (size == 0) break;
        const std::size_t at = below(size);
        b.erase(at, 1 + below(std::min<std::size_t>(size - at, 64)));
        break;
      }
      case 5: {  // a range copied over another place
        if (size < 2) break;
        const std::size_t from = below(size), to = below(size);
        const std::size_t n = std::min({below(256), size - from, size - to});
        b.replace(to, n, b.substr(from, n));
        break;
      }
      case 6: {  // a range repeated
        if (size == 0) break;
        const std::size_t from = below(size);
        const std::size_t n = std::min(1 + below(64), size - from);
        b.insert(from, b.substr(from, n));
        break;
      }
      case 7: {  // a two-byte little-endian number set to an edge value
        if (size < 2) break;
        static const int kValues[] = {0, 1, -1, 2, 6, 7, 255, 256, 32767, -32768, -7, 30000};
        const int v = kValues[below(std::size(kValues))];
        const std::size_t at = below(size - 1);
        b[at] = static_cast<char>(v & 0xFF);
        b[at + 1] = static_cast<char>((v >> 8) & 0xFF);
        break;
      }
      case 8: {  // a piece of another seed spliced in
        if (others.empty()) break;
        const std::string& o = others[below(others.size())];
        if (o.empty()) break;
        const std::size_t from = below(o.size());
        const std::size_t n = std::min(1 + below(512), o.size() - from);
        b.insert(below(size + 1), o.substr(from, n));
        break;
      }
      default:  // cut
        b.resize(below(size + 1));
        break;
    }
  }

  std::mt19937_64 rng_;
};

}  // namespace fuzzsupport
