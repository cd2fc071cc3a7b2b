// A deterministic fuzz run of the form-file loader: sound form files (with formulas and
// fields, and plain text) mutated in memory (any byte, the header's fields set to edge values,
// formula fields, line ends, cuts, junk spliced in, pieces copied over others), each result
// taken through both programs' whole road from loading to recalculation and back to a file.
#include <gtest/gtest.h>

#include <random>

#include "lib/form/fuzz/exercise_form.h"

namespace form {
namespace {

std::string soundForm(bool withFormulas) {
  FormGrid text;
  text.assignRow(1, "INVOICE   &DATE         \xFA" "T\xFA\xFA\xFA\xFA");
  text.assignRow(2, "\xDA\xC4\xC4\xC4\xBF Qty \xFA" "N\xFA\xFA  Price \xFA" "N\xFA\xFA\xFA");
  text.assignRow(3, "  12        1,200.00   50%");
  text.assignRow(5, std::string(199, '\xB1') + "|");
  std::vector<Formula> formulas;
  if (withFormulas) {
    const char functions[] = {'A', 'S', 'M', 'D'};
    const char formats[] = {'F', 'C', 'P', 'C'};
    for (int k = 0; k < 4; ++k) {
      formulas.push_back(Formula{.function = functions[k], .format = formats[k], .decimals = k,
                                 .resultLine = 4, .resultLeft = 10 * k + 1,
                                 .resultRight = 10 * k + 9, .firstLine = 3, .firstLeft = 1,
                                 .firstRight = 10, .secondLine = 3, .secondLeft = 11,
                                 .secondRight = 22});
    }
  }
  return formFileBytes(text, 6, 200, formulas);
}

class Mutator {
 public:
  explicit Mutator(unsigned seed) : rng_(seed) {}
  int below(int n) { return n <= 0 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(rng_); }

  void put16(std::string& b, std::size_t at, int v) {
    if (at + 2 > b.size()) return;
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>((v >> 8) & 0xFF);
  }

  int edgeValue() {
    const int values[] = {0, 1, -1, 2, 100, 101, 200, 201, -32768, 32767, 145, 49, 48};
    return below(3) == 0 ? below(65536) - 32768 : values[below(13)];
  }

  void mutate(std::string& b) {
    const int changes = 1 + below(4);
    for (int c = 0; c < changes; ++c) {
      const int size = static_cast<int>(b.size());
      switch (below(8)) {
        case 0:  // any byte
          if (size > 0) b[static_cast<std::size_t>(below(size))] = static_cast<char>(below(256));
          break;
        case 1:  // lines, columns or count of the header
          put16(b, static_cast<std::size_t>(11 + 2 * below(3)), edgeValue());
          break;
        case 2: {  // the text position
          const int v = edgeValue() * (below(2) ? 1 : 48) + below(3) - 1;
          put16(b, 17, v);
          put16(b, 19, below(4) == 0 ? 0xFFFF : 0);
          break;
        }
        case 3:  // a field of a formula record
          put16(b, static_cast<std::size_t>(48 * (1 + below(4)) + 12 + 2 * below(14)),
                edgeValue());
          break;
        case 4:  // cut the file
          b.resize(static_cast<std::size_t>(below(size + 1)));
          break;
        case 5: {  // junk spliced in
          std::string junk(static_cast<std::size_t>(1 + below(300)), '\0');
          for (char& j : junk) j = static_cast<char>(below(256));
          b.insert(static_cast<std::size_t>(below(size + 1)), junk);
          break;
        }
        case 6: {  // a line end, an end-of-file byte or a field marker somewhere
          const char bytes[] = {'\r', '\n', '\x1a', '\xFA', 'N', 'T', '&'};
          if (size > 0) b[static_cast<std::size_t>(below(size))] = bytes[below(7)];
          break;
        }
        case 7: {  // a piece copied over another
          if (size < 2) break;
          const int from = below(size), to = below(size);
          const int n = std::min({below(100), size - from, size - to});
          b.replace(static_cast<std::size_t>(to), static_cast<std::size_t>(n),
                    b.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(n)));
          break;
        }
      }
    }
  }

 private:
  std::mt19937 rng_;
};

bool exercise(const std::string& b) {
  return fuzz::exerciseFormBytes(reinterpret_cast<const std::uint8_t*>(b.data()), b.size());
}

TEST(FormFileFuzz, MutatedFilesNeverBreakTheLoaderOrWhatFollows) {
  const std::string sound[] = {soundForm(true), soundForm(false)};
  ASSERT_TRUE(exercise(sound[0]));
  ASSERT_TRUE(exercise(sound[1]));
  Mutator m(20240607);
  for (int run = 0; run < 4000; ++run) {
    std::string b = sound[run % 2];
    m.mutate(b);
    ASSERT_TRUE(exercise(b)) << "run " << run;
  }
}

}  // namespace
}  // namespace form
