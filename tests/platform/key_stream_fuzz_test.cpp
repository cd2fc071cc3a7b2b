// The timed key stream's fuzz entry in the normal run: keys, Esc timing, cursor reports, the
// console's modifiers, extra sequences and odd clocks, and mutations of them; and what the
// fuzzer found, kept.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fuzz/feed.h"
#include "platform/fuzz/key_stream.h"

namespace platform {
namespace {

TEST(KeyStreamFuzz, SeedsAndMutationsDecodeToPcKeys) {
  fuzzsupport::feedSeedsAndMutations("key_stream", 5000, 1024, fuzz::exerciseKeyStream);
}

// Found by the fuzzer: an extra sequence "ESC [" (a terminfo string may be anything) took the
// beginning of every CSI sequence, so Up came out as that key and a typed "A".
TEST(KeyStreamFuzz, AnExtraSequenceNeverTakesTheBeginningOfTheGrammars) {
  struct Case {
    std::string extra;
    std::string sent;
    Key key;
  };
  const std::vector<Case> cases = {
      {"\x1b[", "\x1b[A", Key::extended(scan::kUp)},
      {"\x1bO", "\x1bOP", Key::extended(scan::kF1)},
      {"\x1b[1;", "\x1b[1;5P", Key::extended(94)},  // Ctrl-F1
      {"\x1b\x1b", "\x1b\x1b[11~", Key::extended(104)},  // Alt-F1
  };
  for (const Case& c : cases) {
    KeyDecoder d(25);
    ASSERT_TRUE(d.addSequence(c.extra, Key::extended(scan::kF1 + 5)));
    d.feed(c.sent, 1000);
    d.tick(2000);
    std::vector<Key> keys;
    while (const auto k = d.next()) keys.push_back(*k);
    EXPECT_EQ(keys, std::vector<Key>{c.key}) << "extra of " << c.extra.size() << " bytes";
  }
  // The extra still counts where the grammar has no key for the bytes.
  KeyDecoder d(25);
  ASSERT_TRUE(d.addSequence("\x1b[9\x06", Key::extended(scan::kF1 + 3)));
  d.feed("\x1b[9\x06", 1000);
  ASSERT_EQ(d.next(), Key::extended(scan::kF1 + 3));
  // And the stream the fuzzer found is sound now.
  const std::string found =
      "\x19\xc3\xa9\xe2\x96\x91\x1b\x5b\x5b\x41\xff\x06\x04\x1b\x5b\x44\xff\x07\x03\x5b\x39\x06"
      "\x04\x1b\x5b\x44\xff\x07\x03\x5b";
  EXPECT_TRUE(fuzz::exerciseKeyStream(reinterpret_cast<const std::uint8_t*>(found.data()),
                                      found.size()));
}

}  // namespace
}  // namespace platform
