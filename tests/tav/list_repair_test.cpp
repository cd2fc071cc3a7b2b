// What a stop can leave and the next start finishing it: a record cut short with its intent
// file, an intent file cut short, a file replacement marked by markListChanging; and the
// intent file's bytes, which only a whole, unchanged file passes.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "list_fixture.h"
#include "list_run.h"
#include "names_on_disk.h"
#include "tav/list/list_intent.h"

namespace tav {
namespace {

using tavtest::ListRun;
using tavtest::listProblems;
using tavtest::storedName;

class ListRepair : public testing::ListOnDisk {};

TEST_F(ListRepair, TheNextStartFinishesWhatAStopLeft) {
  struct Case {
    const char* what;
    std::function<void(const testsupport::TempDir&)> leave;
    const char* last2;  // the last name of record 9 after the repair ("" for none)
  };
  const auto intentFor = [](const char* last) {
    NameFields n;
    n[2] = last;
    n[4] = "New Co";
    n[10] = "N3";
    return ListIntent{ListIntent::Kind::SaveRecord, 9, recordFromName(n)};
  };
  const Case cases[] = {
      {"a new record cut short, keys not yet in the index",
       [&](const testsupport::TempDir& t) {
         const std::vector<std::uint8_t> b = encodeIntent(intentFor("Cole"));
         t.write("Contacts.Jnl", std::string(b.begin(), b.end()));
         std::string data = t.read("Contacts.Dat");
         const NameRecord r = intentFor("Cole").bytes;
         data.append(reinterpret_cast<const char*>(r.data()), 150);
         t.write("Contacts.Dat", data);
       },
       "Cole"},
      {"an intent file cut short (nothing changed yet)",
       [&](const testsupport::TempDir& t) {
         const std::vector<std::uint8_t> b = encodeIntent(intentFor("Cole"));
         t.write("Contacts.Jnl", std::string(b.begin(), b.begin() + 100));
       },
       ""},
      {"files replaced half-way (the index of another data file)",
       [&](const testsupport::TempDir& t) {
         ASSERT_EQ(markListChanging("Contacts"), 0);
         std::string data = t.read("Contacts.Dat");
         const NameRecord r = intentFor("Dunn").bytes;
         data.append(reinterpret_cast<const char*>(r.data()), r.size());
         t.write("Contacts.Dat", data);
       },
       "Dunn"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::TempDir fresh;
    {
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
    EXPECT_EQ(storedName(fresh, 8)[2], "Jones");
    EXPECT_EQ(tavtest::namesOnDisk(fresh), *c.last2 ? 3 : 2);
    if (*c.last2) {
      EXPECT_EQ(storedName(fresh, 9)[2], c.last2);
    }
  }
}

TEST(ListIntentBytes, OnlyAWholeUnchangedFileIsAnIntent) {
  NameRecord r;
  r.fill('r');
  const std::vector<std::uint8_t> save = encodeIntent({ListIntent::Kind::SaveRecord, 300, r});
  ASSERT_EQ(save.size(), kIntentFileSize);
  const std::optional<ListIntent> back = decodeIntent(save);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->kind, ListIntent::Kind::SaveRecord);
  EXPECT_EQ(back->record, 300);
  EXPECT_EQ(back->bytes, r);
  EXPECT_EQ(decodeIntent(encodeIntent({}))->kind, ListIntent::Kind::ReplaceFiles);

  struct Case {
    const char* what;
    std::function<void(std::vector<std::uint8_t>&)> spoil;
  };
  const Case cases[] = {
      {"cut short", [](auto& b) { b.resize(b.size() - 1); }},
      {"longer", [](auto& b) { b.push_back(0); }},
      {"a byte of the record changed", [](auto& b) { b[200] ^= 1; }},
      {"another magic", [](auto& b) { b[0] = 'X'; }},
      {"empty", [](auto& b) { b.clear(); }},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> b = save;
    c.spoil(b);
    EXPECT_FALSE(decodeIntent(b)) << c.what;
  }
  // A record that cannot hold a name, with a checksum that matches.
  EXPECT_FALSE(decodeIntent(encodeIntent({ListIntent::Kind::SaveRecord, 3, r})));
}

}  // namespace
}  // namespace tav
