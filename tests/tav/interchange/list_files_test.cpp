// The list's files against what a folder may hold or do meanwhile: links planted at every
// fixed name a replacement writes (dangling or not) never lead a write out of the folder nor
// make a list file a link; a list whose own files are links keeps them; many records written
// as one change; a lock taken while a rename replaces the locked file moves to the new one.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "../list_fixture.h"
#include "platform/file_lock.h"
#include "tav/list/list_check.h"
#include "tav/list/list_image.h"
#include "tav/list/list_replace.h"
#include "tav/list/records_change.h"
#include "tav/list/name_save.h"

namespace tav {
namespace {

namespace fs = std::filesystem;

class ListFiles : public testing::ListOnDisk {
 protected:
  void SetUp() override {
    makeList({name("Ann", "Smith", "Acme", "12345", "A1"), name("Bob", "Jones", "Beta", "", "B2")});
  }
  // The list as an import would leave it with one more name.
  void importOneMore(const std::string& last) {
    ListPaths paths;
    std::string why;
    ASSERT_TRUE(listPaths("Contacts", paths, why)) << why;
    ListImage image;
    const std::string d = readFile("Contacts.Dat"), i = readFile("CONTACTS.IDX");
    ASSERT_TRUE(image.load("Contacts", {d.begin(), d.end()}, {i.begin(), i.end()}, why)) << why;
    ASSERT_GT(image.add(name("", last, "", "", "")), 0);
    ASSERT_EQ(replaceList(paths, image.dataBytes(), image.indexBytes(), *hostDisk(), why), 0) << why;
  }
  void expectSound() {
    std::ostringstream out;
    EXPECT_EQ(checkList("Contacts", out), 0) << out.str();
  }
};

TEST_F(ListFiles, ALinkAtAFixedNameNeverLeadsAWriteOutOfTheFolder) {
  testsupport::TempDir outside;
  for (const char* fixed : {"Contacts.Dat.new", "CONTACTS.IDX.new", "Contacts.Jnl",
                            "Contacts.Dat.replace.tmp"}) {
    for (const bool dangling : {true, false}) {
      SCOPED_TRACE(std::string(fixed) + (dangling ? " dangling" : " to a file"));
      const fs::path target = outside.path() / "target";
      fs::remove(target);
      if (!dangling) outside.write("target", "kept");
      fs::create_symlink(target, dir.path() / fixed);
      importOneMore(std::string("Last") + fixed);
      EXPECT_FALSE(fs::is_symlink(dir.path() / "Contacts.Dat"));
      EXPECT_FALSE(fs::is_symlink(dir.path() / "CONTACTS.IDX"));
      EXPECT_EQ(fs::exists(target), !dangling);
      if (!dangling) {
        EXPECT_EQ(outside.read("target"), "kept");
      }
      fs::remove(dir.path() / fixed);
      expectSound();
    }
  }
}

TEST_F(ListFiles, AListWhoseFilesAreLinksKeepsThemAndItsSideFilesGoBesideTheTargets) {
  testsupport::TempDir dataDisk, indexDisk;
  fs::rename(dir.path() / "Contacts.Dat", dataDisk.path() / "Contacts.Dat");
  fs::rename(dir.path() / "CONTACTS.IDX", indexDisk.path() / "CONTACTS.IDX");
  fs::create_symlink(dataDisk.path() / "Contacts.Dat", dir.path() / "Contacts.Dat");
  fs::create_symlink(indexDisk.path() / "CONTACTS.IDX", dir.path() / "CONTACTS.IDX");
  ListPaths paths;
  std::string why;
  ASSERT_TRUE(listPaths("Contacts", paths, why));
  EXPECT_EQ(fs::path(paths.journal).parent_path(), fs::canonical(dataDisk.path()));
  EXPECT_EQ(fs::path(paths.newIndex).parent_path(), fs::canonical(indexDisk.path()));
  importOneMore("Linked");
  EXPECT_TRUE(fs::is_symlink(dir.path() / "Contacts.Dat"));
  EXPECT_TRUE(fs::is_symlink(dir.path() / "CONTACTS.IDX"));
  expectSound();
  EXPECT_EQ(fs::file_size(dataDisk.path() / "Contacts.Dat"), 400u * 9);
}

TEST_F(ListFiles, ManyRecordsWrittenAsOneChangeKeepTheIndexInStep) {
  const std::string d = readFile("Contacts.Dat");
  NameRecord header{};
  std::copy_n(d.begin(), header.size(), header.begin());
  const std::vector<RecordWrite> writes = {
      {8, recordFromName(name("Bob", "Brown", "Gamma", "", "B2"))},
      {9, recordFromName(name("Cy", "Cole", "", "", "C3"))},
      {7, recordFromName(name("Ann", "Smyth", "Acme", "12345", "A1"))},
  };
  std::string why;
  ASSERT_EQ(writeRecordsAsOneChange("Contacts", header, writes, why), 0) << why;
  EXPECT_FALSE(fs::exists(dir.path() / "Contacts.Jnl"));
  EXPECT_FALSE(fs::exists(dir.path() / "CONTACTS.IDX.new"));
  EXPECT_EQ(fs::file_size(dir.path() / "Contacts.Dat"), 400u * 9);
  expectSound();
  const std::string after = readFile("Contacts.Dat");
  EXPECT_NE(after.find("Smyth"), std::string::npos);
  EXPECT_NE(after.find("Brown"), std::string::npos);
  EXPECT_EQ(after.find("Jones"), std::string::npos);

  // Refused before anything changed: a record past the end, a reserved record.
  for (const int bad : {11, 3}) {
    const std::vector<RecordWrite> one = {{bad, writes[0].bytes}};
    EXPECT_EQ(writeRecordsAsOneChange("Contacts", header, one, why), 1) << bad;
    EXPECT_EQ(readFile("Contacts.Dat"), after);
  }
}

TEST_F(ListFiles, ALockTakenAsARenameReplacesTheFileIsOnTheNewFile) {
  const fs::path data = dir.path() / "Contacts.Dat";
  platform::FileLock old;
  ASSERT_EQ(old.tryLock(data.string(), platform::LockKind::Exclusive), platform::LockResult::Held);
  writeFile("Contacts.Dat.new", readFile("Contacts.Dat"));
  fs::rename(dir.path() / "Contacts.Dat.new", data);
  // The old file is still locked, the name holds a new one: a lock on the name is free.
  platform::FileLock late;
  EXPECT_EQ(late.tryLock(data.string(), platform::LockKind::Exclusive), platform::LockResult::Held);
  // A new file locked before its rename keeps the late comer out after it.
  late.release();
  writeFile("Contacts.Dat.new", readFile("Contacts.Dat"));
  platform::FileLock fresh;
  ASSERT_EQ(fresh.tryLock((dir.path() / "Contacts.Dat.new").string(), platform::LockKind::Exclusive),
            platform::LockResult::Held);
  fs::rename(dir.path() / "Contacts.Dat.new", data);
  EXPECT_EQ(late.tryLock(data.string(), platform::LockKind::Shared), platform::LockResult::InUse);
}

}  // namespace
}  // namespace tav
