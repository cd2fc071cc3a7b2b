// LIST.Syn: what is written reads back the same, and every damage (cut short at any length, a
// changed byte, a broken invariant behind a right checksum) is refused with the invariant named.
#include <gtest/gtest.h>

#include "fuzz/feed.h"
#include "support/temp_dir.h"
#include "tav/sync/fuzz/sync_state.h"
#include "tav/sync/sync_state.h"

namespace tav::sync {
namespace {

// Checks the sync state's encoding in both directions, with this sample as the common starting
// point. The sample is encoded and decoded, then its bytes are damaged one way at a time, and
// decodeState must refuse each result and give a reason. The file functions are tested on top of
// that, for a missing, a whole and a shortened file. The sample's entries stand in the order 9, 0,
// 7, so a round trip also shows the sorting.
SyncState sample() {
  SyncState s;
  s.url = "https://dav.example.org/u/book/";
  s.user = "office";
  s.token = "http://radicale.org/ns/sync/abc";
  // Left at record 0, so it belongs to no name and sorts ahead of the others.
  SyncEntry removal;
  removal.href = "/u/book/gone.vcf";
  removal.etag = "\"g\"";
  SyncEntry a;
  a.record = 9;
  a.uid = "uid-9";
  a.href = "/u/book/Müller & Söhne.vcf";
  a.etag = "\"e9\"";
  NameFields f{};
  f[1] = "Ann";
  f[2] = "Smith";
  a.digests = digestsOf(f);
  // A copy of a, with the same uid and digests; the href must differ, because two entries may not
  // share one.
  SyncEntry b = a;
  b.record = 7;
  b.pending = true;
  b.href = "/u/book/b.vcf";
  b.etag.clear();
  s.entries = {a, removal, b};  // written in record order whatever the order here
  return s;
}

TEST(SyncState, WrittenStateReadsBackInRecordOrder) {
  std::string why;
  const std::string bytes = encodeState(sample(), why);
  ASSERT_FALSE(bytes.empty()) << why;
  const std::optional<SyncState> back = decodeState(bytes, why);
  ASSERT_TRUE(back) << why;
  EXPECT_EQ(back->url, sample().url);
  EXPECT_EQ(back->user, "office");
  EXPECT_EQ(back->token, sample().token);
  ASSERT_EQ(back->entries.size(), 3u);
  EXPECT_EQ(back->entries[0].record, 0);
  EXPECT_EQ(back->entries[1].record, 7);
  EXPECT_TRUE(back->entries[1].pending);
  EXPECT_EQ(back->entries[2].href, "/u/book/Müller & Söhne.vcf");
  EXPECT_EQ(back->entries[2].digests, sample().entries[0].digests);
  // Encoding the sorted entries again must give the same bytes, so the order handed in leaves no
  // trace in the file.
  EXPECT_EQ(encodeState(*back, why), bytes);
}

TEST(SyncState, EveryDamageIsRefusedWithItsInvariant) {
  std::string why;
  const std::string good = encodeState(sample(), why);
  for (std::size_t n = 0; n < good.size(); ++n) {
    EXPECT_FALSE(decodeState(good.substr(0, n), why)) << "cut to " << n;
  }
  for (std::size_t i = 0; i < good.size(); ++i) {
    std::string bad = good;
    // Flips one bit of each byte in turn, the checksum's own bytes included.
    bad[i] = static_cast<char>(bad[i] ^ 0x20);
    EXPECT_FALSE(decodeState(bad, why)) << "byte " << i;
  }
  // Behind a right checksum (made again over the change): the offsets of the first entry (record 0 at 20 + 31 + 6 + 31).
  const std::size_t entry = 20 + sample().url.size() + 6 + sample().token.size();
  struct Case {
    const char* what;
    std::size_t at;
    char byte;
    const char* invariant;
  };
  const Case cases[] = {
      {"a URL of no length", 12, 0, "invariant 2"},
      {"a token longer than the file", 17, 0x7F, "invariant 2"},
      {"a record below the names", entry, 5, "invariant 3"},
      {"record 32 before record 9", entry + 111 + 16 + 3, 32, "invariant 3"},
      {"an href past the end", entry + 5, 0x7F, "invariant 2"},
  };
  for (const Case& c : cases) {
    std::string bad = good;
    bad[c.at] = c.byte;
    // With the checksum made good again, decoding gets as far as the broken rule, and the message
    // must name that one.
    const std::optional<SyncState> read = decodeState(fuzz::withChecksum(bad), why);
    EXPECT_FALSE(read) << c.what;
    EXPECT_NE(why.find(c.invariant), std::string::npos) << c.what << ": " << why;
  }
  SyncState twice = sample();
  // Duplicate hrefs are refused when encoding, with an empty result, so such a state does not
  // reach the disk.
  twice.entries[1].href = twice.entries[0].href;
  EXPECT_EQ(encodeState(twice, why), "");
  EXPECT_NE(why.find("invariant 4"), std::string::npos) << why;
}

TEST(SyncState, TheFileIsReplacedWholeAndADamagedOneNamed) {
  testsupport::TempDir dir;
  const std::string path = (dir.path() / "Contacts.Syn").string();
  SyncState state;
  // Starts as true so that the read has to clear it: a missing file is status 0 with present
  // false, not an error.
  bool present = true;
  std::string why;
  EXPECT_EQ(readStateFile(path, state, present, why), 0);
  EXPECT_FALSE(present);
  ASSERT_EQ(writeStateFile(path, sample(), why), 0) << why;
  EXPECT_EQ(readStateFile(path, state, present, why), 0) << why;
  EXPECT_TRUE(present);
  EXPECT_EQ(state.entries.size(), 3u);
  EXPECT_EQ(dir.names(), std::vector<std::string>{"Contacts.Syn"});  // nothing left beside
  // Forty bytes end inside the URL, which starts at 20 and is 31 long.
  dir.write("Contacts.Syn", dir.read("Contacts.Syn").substr(0, 40));
  EXPECT_EQ(readStateFile(path, state, present, why), 1);
  EXPECT_NE(why.find(path + ": damaged, invariant 1"), std::string::npos) << why;
}

TEST(SyncStateFuzz, SeedsAndMutationsDecodeFaithfully) {
  fuzzsupport::feedSeedsAndMutations("sync_state", 300, 4096, fuzz::exerciseState);
}

}  // namespace
}  // namespace tav::sync
