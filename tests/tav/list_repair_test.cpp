// What a stop can leave and the next start finishing it: a record cut short with its journal
// (of this format and of the one before it), a journal cut short, many records of one change,
// a file replacement of the first journal's format; and the journal's bytes, which only a
// whole, unchanged file passes.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "list_fixture.h"
#include "list_run.h"
#include "names_on_disk.h"
#include "tav/list/list_journal.h"

namespace tav {
namespace {

using tavtest::ListRun;
using tavtest::listProblems;
using tavtest::storedName;

// The start-up repair is tested from both ends: one test leaves a half-finished change beside a
// list, runs the list program and looks at the files afterwards, the other gives bytes straight to
// the decoder. The fixture supplies makeList, which works in the current directory, so each repair
// case first moves into a directory of its own.
class ListRepair : public testing::ListOnDisk {};

// A journal as the programs before this one wrote it (416 bytes, "ZORJNL1").
std::string firstFormatJournal(int kind, int record, const NameRecord& bytes) {
  // The layout is 8 bytes of magic, the kind at 8, the record number at 10 and 11 with the low
  // byte first, 400 record bytes from 12 and the checksum at 412. Record 300 is stored as 0x2C,
  // 0x01.
  std::string b(416, '\0');
  b.replace(0, 8, "ZORJNL1\x1a");
  b[8] = static_cast<char>(kind);
  b[10] = static_cast<char>(record & 0xFF);
  b[11] = static_cast<char>(record >> 8);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // Only kind 1 carries a record; for the other kind the bytes argument just sets how many
    // blanks are written.
    b[12 + i] = kind == 1 ? static_cast<char>(bytes[i]) : ' ';
  }
  std::uint32_t h = 2166136261u;
  for (std::size_t i = 0; i < 412; ++i) {
    // The FNV-1a checksum takes each byte as unsigned; a negative char would widen to 32 bits and
    // change the upper bits of h.
    h ^= static_cast<std::uint8_t>(b[i]);
    h *= 16777619u;
  }
  for (std::size_t i = 0; i < 4; ++i) b[412 + i] = static_cast<char>(h >> (8 * i));
  return b;
}

// The braces choose the constructor from two iterators, so zero bytes are kept and the length is
// that of the vector.
std::string asText(const std::vector<std::uint8_t>& b) { return {b.begin(), b.end()}; }

TEST_F(ListRepair, TheNextStartFinishesWhatAStopLeft) {
  // leave runs on a sound list with Smith in record 7 and Jones in record 8, so record 9 is the
  // one a new name would take.
  struct Case {
    const char* what;
    std::function<void(const testsupport::TempDir&)> leave;
    const char* last2;  // the last name of record 9 after the repair ("" for none)
  };
  const auto recordFor = [](const char* last) {
    NameFields n;
    n[2] = last;
    n[4] = "New Co";
    n[10] = "N3";
    return recordFromName(n);
  };
  const auto journalFor = [&](const char* last) {
    return Journal{Journal::Kind::OneRecord, {RecordWrite{9, recordFor(last)}}, 0, 0, false};
  };
  // A new record 9 of which only the first 150 bytes reached the data file.
  const auto cutShortRecord = [&](const testsupport::TempDir& t, const char* last) {
    // Two names make a file of 8 * 400 = 3200 bytes; 150 more leave record 9 incomplete at 3350.
    std::string data = t.read("Contacts.Dat");
    const NameRecord r = recordFor(last);
    data.append(reinterpret_cast<const char*>(r.data()), 150);
    t.write("Contacts.Dat", data);
  };
  const Case cases[] = {
      {"a new record cut short, keys not yet in the index",
       [&](const testsupport::TempDir& t) {
         t.write("Contacts.Jnl", asText(encodeJournal(journalFor("Cole"))));
         cutShortRecord(t, "Cole");
       },
       "Cole"},
      {"the same, the journal of the programs before this one",
       [&](const testsupport::TempDir& t) {
         t.write("Contacts.Jnl", firstFormatJournal(1, 9, recordFor("Cole")));
         cutShortRecord(t, "Cole");
       },
       "Cole"},
      {"many records as one change, the second not yet written",
       [&](const testsupport::TempDir& t) {
         // Record 8 still holds Jones on disk and record 9 is cut short, so Bell and a whole Dunn
         // can come only from the journal. The records are listed in ascending order, as the
         // decoder demands, starting with the header as record 1.
         Journal j{Journal::Kind::ManyRecords, {}, 0, 0, false};
         NameRecord header{};
         const std::string data = t.read("Contacts.Dat");
         std::copy_n(data.begin(), header.size(), header.begin());
         j.records = {{1, header}, {8, recordFor("Bell")}, {9, recordFor("Dunn")}};
         t.write("Contacts.Jnl", asText(encodeJournal(j)));
         cutShortRecord(t, "Dunn");
       },
       "Dunn"},
      {"a journal cut short (nothing changed yet)",
       [&](const testsupport::TempDir& t) {
         // The whole journal is 434 bytes, so 100 of them cannot pass. The data file is left
         // alone, and the repair must drop the journal and keep the two names.
         const std::vector<std::uint8_t> b = encodeJournal(journalFor("Cole"));
         t.write("Contacts.Jnl", std::string(b.begin(), b.begin() + 100));
       },
       ""},
      {"files replaced half-way under the first journal's format",
       [&](const testsupport::TempDir& t) {
         // The journal holds no record here: Dunn is already whole in the data file but has no
         // keys, so the repair has to bring the index into line with the data.
         t.write("Contacts.Jnl", firstFormatJournal(2, 0, NameRecord{}));
         std::string data = t.read("Contacts.Dat");
         const NameRecord r = recordFor("Dunn");
         data.append(reinterpret_cast<const char*>(r.data()), r.size());
         t.write("Contacts.Dat", data);
       },
       "Dunn"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::TempDir fresh;
    {
      // The inner scope ends the directory change and the headless machine before the list program
      // runs on the same directory.
      testsupport::ScopedCwd in(fresh.path());
      testsupport::HeadlessMachine forTheFiles;
      makeList({name("Ann", "Smith", "Acme", "12345", "A1"), name("Bob", "Jones", "Bolt", "2", "B2")});
      c.leave(fresh);
    }
    ListRun run(fresh, "x Q Y");
    EXPECT_TRUE(run.ended);
    EXPECT_EQ(tavtest::rowText(run.frames().front(), 9, 22, 56), "The list's last change was cut off.");
    EXPECT_FALSE(std::filesystem::exists(fresh.path() / "Contacts.Jnl"));
    testsupport::ScopedCwd in(fresh.path());
    EXPECT_EQ(listProblems(), "");
    EXPECT_EQ(storedName(fresh, 7)[2], "Smith");
    // The expected name depends on the case's description: only the one beginning with "many"
    // rewrites record 8, so rewording it would break this line.
    EXPECT_EQ(storedName(fresh, 8)[2], std::string(c.what).starts_with("many") ? "Bell" : "Jones");
    // An empty last2 means that record 9 must not exist, leaving two names; otherwise there are
    // three.
    EXPECT_EQ(tavtest::namesOnDisk(fresh), *c.last2 ? 3 : 2);
    if (*c.last2) {
      EXPECT_EQ(storedName(fresh, 9)[2], c.last2);
    }
  }
}

TEST(JournalBytes, OnlyAWholeUnchangedFileIsAJournal) {
  NameRecord r, h;
  r.fill('r');
  h.fill('h');
  const Journal one{Journal::Kind::OneRecord, {{300, r}}, 0, 0, false};
  // The numbers cover the header, the first record that can hold a name, and 32767, the largest
  // signed 16-bit number.
  const Journal many{Journal::Kind::ManyRecords, {{1, h}, {7, r}, {32767, h}}, 0, 0, false};
  // The index size does not fit in 32 bits, so a decoder that cut it short would fail the
  // comparison below.
  const Journal whole{Journal::Kind::WholeList, {}, 4800, 123456789012ull, false};
  for (const Journal& j : {one, many, whole}) {
    const std::optional<Journal> back = decodeJournal(encodeJournal(j));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->kind, j.kind);
    ASSERT_EQ(back->records.size(), j.records.size());
    for (std::size_t i = 0; i < j.records.size(); ++i) {
      EXPECT_EQ(back->records[i].record, j.records[i].record);
      EXPECT_EQ(back->records[i].bytes, j.records[i].bytes);
    }
    EXPECT_EQ(back->dataSize, j.dataSize);
    EXPECT_EQ(back->indexSize, j.indexSize);
  }
  // One record takes 402 bytes, its 400 bytes and two more, and the last four bytes of the file
  // are the checksum.
  EXPECT_EQ(encodeJournal(one).size(), 28u + 402u + 4u);

  const std::optional<Journal> old = decodeJournal(
      [&] { const std::string b = firstFormatJournal(1, 300, r); return std::vector<std::uint8_t>(b.begin(), b.end()); }());
  ASSERT_TRUE(old);
  EXPECT_EQ(old->kind, Journal::Kind::OneRecord);
  EXPECT_EQ(old->records.at(0).record, 300);
  EXPECT_EQ(old->records.at(0).bytes, r);
  const std::string oldReplace = firstFormatJournal(2, 0, r);
  const std::optional<Journal> oldWhole =
      decodeJournal(std::vector<std::uint8_t>(oldReplace.begin(), oldReplace.end()));
  ASSERT_TRUE(oldWhole);
  // A replacement journal of the first format carries no file sizes, and decoding marks it
  // indexOnly.
  EXPECT_TRUE(oldWhole->indexOnly);
  const std::optional<Journal> intent = decodeReplaceIntent("zor list replace 1\n4800\n1024\n");
  ASSERT_TRUE(intent);
  EXPECT_EQ(intent->dataSize, 4800u);
  EXPECT_EQ(intent->indexSize, 1024u);
  EXPECT_FALSE(decodeReplaceIntent("zor list replace 2\n4800\n1024\n"));

  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  // The bytes are changed after encoding and the checksum is not made again, unless f does so
  // itself.
  const auto spoilt = [](const Journal& j, const std::function<void(std::vector<std::uint8_t>&)>& f) {
    std::vector<std::uint8_t> b = encodeJournal(j);
    f(b);
    return b;
  };
  // The cases that only encode an unusual journal test the decoder's rules on records: a save has
  // exactly one record and it is not the header, while many records need at least one and strictly
  // rising numbers, so 8 followed by 8 is refused like 8 followed by 7.
  const Case cases[] = {
      {"cut short", spoilt(many, [](auto& b) { b.resize(b.size() - 1); })},
      {"longer", spoilt(one, [](auto& b) { b.push_back(0); })},
      {"a byte of a record changed", spoilt(many, [](auto& b) { b[500] ^= 1; })},
      {"another magic", spoilt(one, [](auto& b) { b[0] = 'X'; })},
      {"empty", {}},
      {"a record that cannot hold a name", encodeJournal({Journal::Kind::OneRecord, {{3, r}}, 0, 0, false})},
      {"the header as a save's one record", encodeJournal({Journal::Kind::OneRecord, {{1, r}}, 0, 0, false})},
      {"two records for a save", encodeJournal({Journal::Kind::OneRecord, {{7, r}, {8, r}}, 0, 0, false})},
      {"records out of order", encodeJournal({Journal::Kind::ManyRecords, {{8, r}, {7, r}}, 0, 0, false})},
      {"a record given twice", encodeJournal({Journal::Kind::ManyRecords, {{8, r}, {8, r}}, 0, 0, false})},
      {"no records of many", encodeJournal({Journal::Kind::ManyRecords, {}, 0, 0, false})},
      {"an unknown kind", spoilt(whole, [](auto& b) {
         b[8] = 9;
         // The checksum is made right again after the kind is changed; otherwise the mismatch
         // alone would refuse the file and the unknown kind would go untested.
         std::uint32_t x = 2166136261u;
         for (std::size_t i = 0; i + 4 < b.size(); ++i) {
           x ^= b[i];
           x *= 16777619u;
         }
         for (std::size_t i = 0; i < 4; ++i) b[b.size() - 4 + i] = static_cast<std::uint8_t>(x >> (8 * i));
       })},
  };
  for (const Case& c : cases) EXPECT_FALSE(decodeJournal(c.bytes)) << c.what;
}

}  // namespace
}  // namespace tav
