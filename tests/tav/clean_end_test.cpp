// The note of a clean end: its bytes (only a whole, unchanged note passes), the rule for file
// systems of whole seconds, and its matching, which any write to either file, a file put in
// another's place or a journal beside them undoes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>

#include "list_fixture.h"
#include "tav/list/clean_end.h"
#include "tav/list/list_journal.h"

namespace tav {
namespace {

namespace fs = std::filesystem;

constexpr std::int64_t kSecond = 1'000'000'000;

// Nearly all values differ, so that fields swapped in the encoding would show. The times include a
// negative one and some with odd nanoseconds, which must come back exactly.
CleanEnd someFacts() {
  return CleanEnd{FileFacts{2049, 131, 2800, 1'700'000'000 * kSecond + 5, 1'700'000'001 * kSecond},
                  FileFacts{2049, 140, 1024, -3, 1'700'000'002 * kSecond + 999}};
}

// The spoilt bytes follow the note's layout: 6 lies in the title, 16 in the first file's inode, 90
// in the checksum at the end of the 92 bytes. A change of layout must move them too.
TEST(CleanEndNote, OnlyAWholeUnchangedNoteDecodes) {
  const std::vector<std::uint8_t> whole = encodeCleanEnd(someFacts());
  ASSERT_EQ(whole.size(), 92u);
  EXPECT_EQ(decodeCleanEnd(whole), someFacts());
  struct Case {
    const char* what;
    std::function<void(std::vector<std::uint8_t>&)> spoil;
  } cases[] = {
      {"cut short", [](auto& b) { b.pop_back(); }},
      {"one byte more", [](auto& b) { b.push_back(0); }},
      {"empty", [](auto& b) { b.clear(); }},
      {"an inode changed", [](auto& b) { b[16] ^= 1; }},
      {"the checksum changed", [](auto& b) { b[90] ^= 1; }},
      {"another file's title", [](auto& b) { b[6] = '2'; }},
      {"all zeros", [](auto& b) { std::fill(b.begin(), b.end(), 0); }},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> b = whole;
    c.spoil(b);
    EXPECT_FALSE(decodeCleanEnd(b)) << c.what;
  }
}

// The newest of the four times counts, here the index's at 101 s. In whole seconds it must be over
// 2 s old: at 103 s it is exactly 2 s and gets no wait, one nanosecond later the wait is 0. With
// fractions the step is 20 ms: at 5 ms old, 15 ms and one nanosecond remain.
TEST(CleanEndNote, IsWrittenOnlyOnceTheNewestTimeIsMoreThanAStepOld) {
  const CleanEnd whole{FileFacts{1, 2, 3, 100 * kSecond, 100 * kSecond},
                       FileFacts{1, 4, 5, 98 * kSecond, 101 * kSecond}};
  CleanEnd fine = whole;
  fine.index.changedNs += 1;  // times with fractions: a step of a tick
  const std::int64_t ms = 1'000'000;
  struct Case {
    const char* what;
    const CleanEnd& facts;
    std::int64_t now;
    std::optional<std::int64_t> wait;
  } cases[] = {
      {"whole seconds, two old", whole, 103 * kSecond, std::nullopt},
      {"whole seconds, over two old", whole, 103 * kSecond + 1, 0},
      {"fractions, 5 ms old", fine, 101 * kSecond + 1 + 5 * ms, 15 * ms + 1},
      {"fractions, 21 ms old", fine, 101 * kSecond + 1 + 21 * ms, 0},
      {"fractions, newer than this clock", fine, 101 * kSecond, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(waitBeforeNote(c.facts, c.now), c.wait) << c.what;
}

class CleanEndOnDisk : public testing::ListOnDisk {
 protected:
  void SetUp() override { makeList({name("Ann", "Baker", "Acme", "12345", "K1")}); }
};

TEST_F(CleanEndOnDisk, MatchesUntilEitherFileIsWrittenOrReplacedOrAJournalAppears) {
  EXPECT_FALSE(filesAsLeftAtCleanEnd("Contacts")) << "no note yet";
  struct Case {
    const char* what;
    std::function<void()> change;
  } cases[] = {
      {"nothing", [] {}},
      {"the index's header written", [&] {
         // Opening and closing the index is enough to write its header, though no name changes.
         newbpt::Engine e;
         call(e, "O", 1, "", 0);
         call(e, "C", 1, "", 0);
       }},
      {"a byte of the data file written again as it was", [&] {
         // Bytes and size stay the same, so only the file's times can give the write away.
         writeFile("Contacts.Dat", readFile("Contacts.Dat"));
       }},
      {"the index replaced by a copy of itself", [&] {
         // The copy exists beside the original before the rename, so it has another inode under
         // the old name.
         const std::string bytes = readFile("CONTACTS.IDX");
         writeFile("CONTACTS.new", bytes);
         fs::rename(dir.path() / "CONTACTS.new", dir.path() / "CONTACTS.IDX");
       }},
      {"a journal beside them", [&] { writeFile("Contacts.Jnl", "x"); }},
      {"the note spoilt", [&] {
         std::string note = readFile("Contacts.Cln");
         note[20] ^= 1;
         writeFile("Contacts.Cln", note);
       }},
  };
  for (const Case& c : cases) {
    // Noted afresh in each round, from the files as the case before left them, so every change is
    // judged alone.
    noteCleanEnd("Contacts");
    ASSERT_TRUE(fs::exists(dir.path() / "Contacts.Cln")) << c.what;
    c.change();
    EXPECT_EQ(filesAsLeftAtCleanEnd("Contacts"), std::string(c.what) == "nothing") << c.what;
    // A journal left here would keep the next round's note from being written; where there is
    // none, remove does nothing.
    fs::remove(dir.path() / "Contacts.Jnl");
  }
  writeFile("Contacts.Jnl", "x");
  // The last case left its spoilt note behind, which would otherwise be taken for a new one.
  fs::remove(dir.path() / "Contacts.Cln");
  noteCleanEnd("Contacts");
  EXPECT_FALSE(fs::exists(dir.path() / "Contacts.Cln")) << "no note beside a cut-off change";
}

}  // namespace
}  // namespace tav
