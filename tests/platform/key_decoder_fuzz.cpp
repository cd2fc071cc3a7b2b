// The keyboard decoder under random and mutated byte streams at random times. A fixed seed keeps
// the run repeatable. Under the test build's sanitizers this shows: no crash and no undefined
// behaviour, never more than kMaxHeld bytes held, never more keys than bytes, only keys the PC
// has, and a valid sequence after any garbage still decodes.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fuzz/pc_keys.h"
#include "platform/key.h"
#include "platform/key_decoder.h"

namespace platform {
namespace {

using Clock = std::int64_t;
constexpr Clock kMaxClock = std::numeric_limits<Clock>::max();
constexpr Clock kMinClock = std::numeric_limits<Clock>::min();

Clock later(Clock t, Clock by) { return t > kMaxClock - by ? kMaxClock : t + by; }

struct Known {
  std::string_view bytes;
  Key key;
};

// Whole sequences, each one key; also the material that mutations start from.
const std::vector<Known>& knownSequences() {
  static const std::vector<Known> known{
      {"\x1b[1;5P", Key::extended(94)},  {"\x1bOP", Key::extended(59)},
      {"\x1b" "a", Key::extended(30)},   {"\x1b[[A", Key::extended(59)},
      {"\xc3\xa9", Key::ascii(130)},     {"x", Key::ascii('x')},
      {"\x1b[3~", Key::extended(83)},    {"\x1b[11^", Key::extended(94)},
      {"\x1b\x1b[11~", Key::extended(104)}, {"\x1b[1;5D", Key::extended(115)},
      {"\x1b[21;3~", Key::extended(113)}, {"\x1bO5S", Key::extended(97)},
      {"\xe2\x96\x91", Key::ascii(176)}, {"\x1b[Z", Key::extended(15)},
      {"\x1b" "0", Key::extended(129)},  {"\x1b[6;5~", Key::extended(118)},
  };
  return known;
}

// Fragments that steer the decoder into its held states.
constexpr std::string_view kFragments[] = {
    "\x1b", "\x1b[", "\x1bO", "\x1b[[", "\x1b\x1b", "\x1b\x1b[", "[", "O", ";", ":", "1", "5",
    "99999", "~", "^", "$", "@", "?", " ", "\xc3", "\xe2\x96", "\xf0\x9f", "\x80", "\xff", "\r",
    std::string_view("\0", 1), "\x1b[12;40R", "\x1b[1;5R",
};

class Stream {
 public:
  explicit Stream(std::uint64_t seed) : rng_(seed) {}

  int below(int n) { return static_cast<int>(rng_() % static_cast<std::uint64_t>(n)); }

  std::string garbage() {
    std::string out;
    const int pieces = 1 + below(24);
    for (int i = 0; i < pieces; ++i) {
      switch (below(3)) {
        case 0: out += static_cast<char>(below(256)); break;
        case 1: out += kFragments[below(static_cast<int>(std::size(kFragments)))]; break;
        default: out += mutated(); break;
      }
    }
    return out;
  }

  const Known& known() {
    const auto& all = knownSequences();
    return all[static_cast<std::size_t>(below(static_cast<int>(all.size())))];
  }

 private:
  std::string mutated() {
    std::string s(known().bytes);
    const auto at = static_cast<std::size_t>(below(static_cast<int>(s.size())));
    switch (below(4)) {
      case 0: s[at] = static_cast<char>(below(256)); break;
      case 1: s.erase(at, 1); break;
      case 2: s.insert(at, 1, static_cast<char>(below(256))); break;
      default: s.resize(at); break;
    }
    return s;
  }

  std::mt19937_64 rng_;
};

struct Checked {
  std::size_t bytes = 0;
  std::size_t keys = 0;
  Key last;
};

void takeKeys(KeyDecoder& d, Checked& c) {
  while (const auto key = d.next()) {
    ++c.keys;
    c.last = *key;
    ASSERT_TRUE(fuzz::isPcKey(*key)) << "scan " << int(key->scan) << " ch " << int(key->ch);
  }
}

TEST(KeyDecoderFuzz, RandomStreamsKeepTheInvariants) {
  constexpr int kStreams = 60000;
  Stream gen(0x5eed'0f'd05'a1c1ULL);
  std::size_t totalBytes = 0;
  Clock now = 1'000'000;
  for (int n = 0; n < kStreams; ++n) {
    KeyDecoder d(1 + gen.below(60));
    Checked c;
    for (const char byte : gen.garbage()) {
      const int when = gen.below(100);
      if (when == 0) {
        constexpr Clock kOdd[] = {kMinClock, -1, 0, kMaxClock};
        now = kOdd[gen.below(4)];
      } else {
        now = later(now, gen.below(when < 60 ? 2 : 40));
      }
      if (gen.below(20) == 0) d.tick(later(now, gen.below(80)));
      d.feed(static_cast<std::uint8_t>(byte), now);
      ++c.bytes;
      ASSERT_LE(d.heldBytes(), KeyDecoder::kMaxHeld);
      takeKeys(d, c);
    }
    // Straight after the garbage, with no pause: Up still decodes (ESC before it may make it
    // Alt-Up, which the PC gives as Up).
    d.feed("\x1b[A", now);
    c.bytes += 3;
    takeKeys(d, c);
    ASSERT_FALSE(d.waiting());
    ASSERT_EQ(c.last, Key::extended(72)) << "stream " << n;
    ASSERT_LE(c.keys, c.bytes);
    // And any known sequence then gives exactly its key.
    const Known& k = gen.known();
    d.feed(k.bytes, now);
    d.tick(later(now, 1000));
    Checked after;
    takeKeys(d, after);
    ASSERT_EQ(after.keys, 1u) << "stream " << n;
    ASSERT_EQ(after.last, k.key) << "stream " << n;
    totalBytes += c.bytes;
  }
  EXPECT_GT(totalBytes, 1'000'000u);
}

}  // namespace
}  // namespace platform
