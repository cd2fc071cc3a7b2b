// SCANNAMES over a list on disk: ranges compared over each bound's own length and ended once
// passed, searches anywhere in the key, the index letters, the start entry never reported,
// an empty list, and a damaged index.
#include <gtest/gtest.h>

#include "tav/list_fixture.h"
#include "tav/tavsubs/tavsubs.h"

namespace tav {
namespace {

class ScanNames : public testing::ListOnDisk {
 protected:
  // Records 7.. in this order.
  void SetUp() override {
    makeList({
        name("A", "Carter", "Zeta Corp", "30301", "K3"),   // 7
        name("B", "Johnson", "Acme", "10001", "K1"),       // 8
        name("C", "Baker", "", "90210", "K2"),             // 9
        name("D", "Sonntag", "Beta", "10001", "K5"),       // 10
        name("E", "Brown", "Acme", "60601", "K4"),         // 11
        name("F", "Madison", "Gamma", "02134", "K6"),      // 12
        name("G", "Davis", "", "", "K7"),                  // 13
        name("H", "Cole", "Delta", "77001", "K8"),         // 14
        name("I", "Evans", "", "", "K9"),                  // 15
    });
    std::string file = "Contacts", op = "O", key, ikey, nkey;
    int locate = 0, status = 0, record = 0;
    idx.MULTKEY = 1;
    idx.IDXCALL(file, op, locate, status, key, record, ikey, nkey);
  }
  void TearDown() override { call(idx, "C", 1, "", 0); }

  std::vector<int> scan(const std::string& mode, const std::string& letter, const std::string& from,
                        const std::string& through, int count = 9) {
    records = {0, 0};
    found = -1;
    SCANNAMES(idx, indexName, 0, 31, mode, letter, from, through, count, records, found);
    return std::vector<int>(records.begin() + 1, records.end());
  }

  newbpt::Engine idx;
  std::string indexName = "Contacts";
  std::vector<int> records;
  int found = -1;
};

TEST_F(ScanNames, ARangeComparesEachBoundOverItsOwnLengthAndStopsOncePassed) {
  EXPECT_EQ(scan(kRangeMode, "L", "B", "C"), (std::vector<int>{9, 11, 7, 14}));
  EXPECT_EQ(found, 4);
  // Stopped at the first name beyond C (Davis): the walk goes on from there.
  std::string key, ikey, nkey, op = "N";
  int locate = 0, status = 0, record = 0;
  idx.IDXCALL(indexName, op, locate, status, key, record, ikey, nkey);
  EXPECT_EQ(key, "EVANS");
  EXPECT_EQ(record, 15);

  EXPECT_EQ(scan(kRangeMode, "L", "CA", "CAZ"), (std::vector<int>{7}));
  EXPECT_EQ(scan(kRangeMode, "L", "S", "S"), (std::vector<int>{10}));
  EXPECT_EQ(scan(kRangeMode, "Z", "10001", "10001"), (std::vector<int>{8, 10}))
      << "equal keys in record order";
  EXPECT_EQ(scan(kRangeMode, "C", "A", "B"), (std::vector<int>{8, 11, 10}));
  EXPECT_EQ(scan(kRangeMode, "K", "K2", "K4"), (std::vector<int>{9, 7, 11}));
  EXPECT_EQ(scan(kRangeMode, "?", "M", "M"), (std::vector<int>{12})) << "another letter is L";
}

TEST_F(ScanNames, ASearchFindsThePhraseAnywhereInTheKeyInIndexOrder) {
  EXPECT_EQ(scan(kSearchMode, "L", "SON", ""), (std::vector<int>{8, 12, 10}));
  EXPECT_EQ(found, 3);
  // The scanned count on row 8: the start entry is not counted, every name is.
  EXPECT_EQ(machine.screen().rowUtf8(8, 2, 13), " 9 Scanned ─");
  EXPECT_EQ(scan(kSearchMode, "C", "A", ""), (std::vector<int>{8, 11, 10, 14, 12, 7}))
      << "no name with an empty company";
}

TEST_F(ScanNames, NothingFoundLeavesTheListAsItWas) {
  EXPECT_EQ(scan(kRangeMode, "L", "X", "Z"), (std::vector<int>{0})) << "element 1 stays 0";
  EXPECT_EQ(found, 0);
  EXPECT_EQ(scan(kSearchMode, "L", "QQ", ""), (std::vector<int>{0}));
  EXPECT_EQ(found, 0);
}

TEST_F(ScanNames, OnlyRecordsOfTheListCount) {
  // With a count of 2 only records 7 and 8 belong to the list, and the scan ends once it
  // has found as many as there are names.
  EXPECT_EQ(scan(kSearchMode, "L", "", "", 2), (std::vector<int>{7, 8}));
  for (const int r : scan(kRangeMode, "L", "-", "~")) EXPECT_GE(r, 7) << "never the start entry";
}

TEST_F(ScanNames, AnEmptyListShowsNoNames) {
  machine.terminal().addKeys("Enter");
  EXPECT_EQ(scan(kRangeMode, "L", "A", "Z", 0), (std::vector<int>{0}));
  EXPECT_EQ(found, 0);
  ASSERT_EQ(machine.terminal().frames().size(), 1u);
  EXPECT_EQ(machine.terminal().frames()[0].rowUtf8(25, 16, 62),
            "│ No names found.   Press [Return] to return. │");
}

TEST_F(ScanNames, ADamagedIndexFindsNothingAndSaysSo) {
  call(idx, "C", 1, "", 0);
  std::string bytes = readFile("CONTACTS.IDX");
  bytes[256] = '\xEE';  // the first node's key count: far more keys than a node holds
  writeFile("CONTACTS.IDX", bytes);
  call(idx, "O", 1, "", 0);
  machine.terminal().addKeys("Enter");
  EXPECT_EQ(scan(kRangeMode, "L", "A", "Z"), (std::vector<int>{0}));
  EXPECT_EQ(found, 0);
  ASSERT_EQ(machine.terminal().frames().size(), 1u);
  const std::string row25 = machine.terminal().frames()[0].rowUtf8(25);
  EXPECT_NE(row25.find("CONTACTS.IDX is damaged.  Re-create it: [U]tility, [R]ecreate."),
            std::string::npos)
      << row25;
  EXPECT_NE(machine.terminal().frames()[0].rowUtf8(24).find("node"), std::string::npos);
}

}  // namespace
}  // namespace tav
