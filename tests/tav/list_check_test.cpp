// "tav --check": a sound list, each kind of problem named with its place, unreadable files,
// and nothing ever written.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>

#include "list_fixture.h"
#include "tav/list/list_check.h"
#include "tav/newbpt/index_layout.h"
#include "tav/newbpt/node.h"

namespace tav {
namespace {

using testing::ListOnDisk;

// Every test starts from the same three names in records 7 to 9 and calls check for the status and
// the printed text. There are two ways to do damage: edit and editNode change raw bytes, while
// changeIndex goes through the engine and leaves well-formed nodes with wrong contents. The
// expected lines name exact places, such as name 2 in record 8, so changing the names in SetUp
// changes them too.
class ListCheckTest : public ListOnDisk {
 protected:
  void SetUp() override {
    // The third name repeats the key SMITH in another case and has no company, zip or key. Empty
    // keys are still inserted, so indexes 1 to 4 hold three entries besides "--999".
    makeList({name("Ann", "Smith", "Acme", "12345", "A1"),
              name("Bob", "Jones", "Beta Corp", "54321", "B2"),
              name("Cy", "smith", "", "", "")});
  }

  int check(std::string& output, const std::string& list = "Contacts") {
    std::ostringstream out;
    const int status = checkList(list, out);
    output = out.str();
    return status;
  }

  // Changes the bytes of a file in place.
  void edit(const std::string& file, const std::function<void(std::string&)>& change) {
    std::string bytes = readFile(file);
    change(bytes);
    writeFile(file, bytes);
  }

  // Node n of the index file as bytes, changed through a record.
  void editNode(int node, const std::function<void(newbpt::Record&)>& change) {
    edit("CONTACTS.IDX", [&](std::string& b) {
      newbpt::Record r;
      // Records count from 1 and the header is the first, so node 2 begins at byte 256.
      const std::size_t at = static_cast<std::size_t>(node - 1) * 256;
      std::copy_n(b.begin() + static_cast<std::ptrdiff_t>(at), 256, r.begin());
      change(r);
      std::copy(r.begin(), r.end(), b.begin() + static_cast<std::ptrdiff_t>(at));
    });
  }

  // Index changes made through the engine, as a program would make them.
  void changeIndex(const std::function<void(newbpt::Engine&)>& change) {
    // A fresh engine opens the closed index, with MULTKEY set as makeList sets it, and closes it
    // again before check reads the file.
    newbpt::Engine e;
    e.MULTKEY = 1;
    call(e, "O", 1, "", 0);
    change(e);
    call(e, "C", 1, "", 0);
  }

  int root(int index) {
    const std::string b = readFile("CONTACTS.IDX");
    const int at = newbpt::header::rootOffset(index);
    // The root number is stored low byte first, so bytes 4 and 0 give node 4. Without the casts a
    // byte of 128 or more could turn negative and spoil the result.
    return static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8;
  }
};

TEST_F(ListCheckTest, SoundListReadsAsSoundAndNothingIsWritten) {
  // The times are taken before the first check, so that even a write of the very same bytes would
  // show.
  const auto dataTime = std::filesystem::last_write_time(dir.path() / "Contacts.Dat");
  const auto indexTime = std::filesystem::last_write_time(dir.path() / "CONTACTS.IDX");
  const std::string data = readFile("Contacts.Dat");
  const std::string index = readFile("CONTACTS.IDX");
  std::string out;
  EXPECT_EQ(check(out), 0) << out;
  // Three names give 12 keys in indexes 1 to 4, and one "--999" in each of the five indexes makes
  // 17.
  EXPECT_EQ(out, "Contacts.Dat: 3 names; CONTACTS.IDX: 5 nodes, 17 keys in 5 indexes. "
                 "No problems found.\n");
  EXPECT_EQ(check(out, ""), 0) << "the default list is Contacts";
  EXPECT_EQ(readFile("Contacts.Dat"), data);
  EXPECT_EQ(readFile("CONTACTS.IDX"), index);
  EXPECT_EQ(std::filesystem::last_write_time(dir.path() / "Contacts.Dat"), dataTime);
  EXPECT_EQ(std::filesystem::last_write_time(dir.path() / "CONTACTS.IDX"), indexTime);
}

TEST_F(ListCheckTest, EachProblemIsALineNamingItsPlace) {
  struct Case {
    const char* what;
    std::function<void()> damage;
    std::string line;
  };
  // The damage is only stored here; it runs in the loop below, so root(1) and root(3) are read
  // from the restored index.
  const Case cases[] = {
      {"data length", [&] { edit("Contacts.Dat", [](std::string& b) { b += "xyz"; }); },
       "Contacts.Dat: length 3603 is not a whole number of 400-byte records; the list takes it "
       "as 3 names\n"},
      {"control byte in a name",
       [&] { edit("Contacts.Dat", [](std::string& b) { b[7 * 400 + 170] = '\x1b'; }); },
       "Contacts.Dat record 8 (name 2): control character 27 in the city field\n"},
      {"old header", [&] { edit("Contacts.Dat", [](std::string& b) { b[4] = 'D'; }); },
       "Contacts.Dat header: old format (Ver. 1.x); the list program does not open it\n"},
      {"mask without input positions",
       [&] { edit("Contacts.Dat", [](std::string& b) { b.replace(24, 15, "(###) ###-#### "); }); },
       "Contacts.Dat header: phone mask \"(###) ###-#### \" holds no input position; the default "
       "is used\n"},
      {"a name's key missing",
       [&] { changeIndex([](newbpt::Engine& e) { call(e, "D", 2, "BETA CORP", 8); }); },
       "CONTACTS.IDX index 2: name 2 (record 8) has no company key \"BETA CORP\"\n"},
      {"index entries swapped between two records",
       [&] {
         // The number of entries stays the same, so the swap shows only when a key is compared
         // with the name in its record: JONES now points to record 7, which holds Smith.
         changeIndex([](newbpt::Engine& e) {
           call(e, "D", 1, "SMITH", 7);
           call(e, "D", 1, "JONES", 8);
           call(e, "I", 1, "SMITH", 8);
           call(e, "I", 1, "JONES", 7);
         });
       },
       "CONTACTS.IDX index 1, node 2: key \"JONES\" differs from the last name key \"SMITH\" of "
       "record 7 (name 1)\n"},
      {"a change cut off", [&] { writeFile("Contacts.Jnl", "x"); },
       "Contacts.Jnl: a change was cut off when a program stopped; the list program finishes it "
       "at its next start\n"},
      {"entry beyond the data file",
       [&] { changeIndex([](newbpt::Engine& e) { call(e, "I", 4, "GHOST\x01", 900); }); },
       "CONTACTS.IDX index 4, node 5: key \"GHOST\\x01\" points to record 900, which holds no "
       "name\n"},
      {"positions outside the node",
       [&] { editNode(root(1), [](newbpt::Record& r) { r[r[0] + 1] = 252; }); },
       "CONTACTS.IDX index 1, node 2: end position 252 outside the node\n"},
      {"leaf pointing at itself",
       [&] {
         // This index has a single leaf, so its right neighbour must be 0. With its own number
         // there, a walk that follows the neighbours would never end.
         const int n = root(3);
         editNode(n, [&](newbpt::Record& r) { newbpt::putInt16(r, newbpt::NodeView(r).endPos() + 3, n); });
       },
       "CONTACTS.IDX index 3, node 4: right neighbour is 4, not 0 (level 0)\n"},
      {"index cut short",
       [&] { edit("CONTACTS.IDX", [](std::string& b) { b.resize(b.size() - 100); }); },
       "CONTACTS.IDX file: length 1436 is not a whole number of 256-byte records (the last "
       "record is cut short)\n"},
      {"not an index", [&] { edit("CONTACTS.IDX", [](std::string& b) { b[108] = 0; }); },
       "CONTACTS.IDX header: identification words wrong, not an index (opening it makes it an "
       "empty index)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both files are kept whole before the damage and put back after the check, so problems do not
    // pile up from case to case. The journal is removed as well; remove does not fail where a case
    // left none.
    const std::string data = readFile("Contacts.Dat");
    const std::string index = readFile("CONTACTS.IDX");
    c.damage();
    std::string out;
    EXPECT_EQ(check(out), 1);
    EXPECT_NE(out.find(c.line), std::string::npos) << out;
    EXPECT_NE(out.find(" found.\n"), std::string::npos) << out;
    writeFile("Contacts.Dat", data);
    writeFile("CONTACTS.IDX", index);
    std::filesystem::remove(dir.path() / "Contacts.Jnl");
  }
}

TEST_F(ListCheckTest, UnreadableFilesGiveStatusTwo) {
  std::string out;
  EXPECT_EQ(check(out, "Nowhere"), 2);
  EXPECT_EQ(out.rfind("Nowhere.Dat: cannot be read (", 0), 0u) << out;

  std::filesystem::remove(dir.path() / "CONTACTS.IDX");
  EXPECT_EQ(check(out), 2);
  EXPECT_EQ(out.rfind("CONTACTS.IDX: cannot be read (", 0), 0u) << out;

  // The index was removed above, so its name is free for a directory, which exists but cannot be
  // read as a file.
  std::filesystem::create_directory(dir.path() / "CONTACTS.IDX");
  EXPECT_EQ(check(out), 2) << out;
}

}  // namespace
}  // namespace tav
