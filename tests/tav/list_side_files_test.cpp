// The files the list's changes leave beside it: a link planted at the re-creation's copy of
// the index never leads a write out of the folder, and a save cut off before an import is
// finished by the import, so that the list program's next start has nothing left to replay
// over the imported list.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <sstream>

#include "list_fixture.h"
#include "list_run.h"
#include "names_on_disk.h"
#include "support/temp_dir.h"
#include "tav/commands/interchange_commands.h"
#include "tav/list/list_journal.h"
#include "tav/list/list_replace.h"
#include "tav/list/name_save.h"

namespace tav {
namespace {

const std::string kLeave = " Idle q Idle q y";

class SideFiles : public testing::ListOnDisk {
 protected:
  void SetUp() override {
    makeList({name("Ann", "Able", "Acme", "11111", "A1"), name("Bo", "Baker", "Beta", "22222", "B2")});
  }
};

TEST_F(SideFiles, ALinkAtTheReCreationsCopyIsReplacedNeverWrittenThrough) {
  const testsupport::TempDir outside;
  for (const bool dangling : {false, true}) {
    SCOPED_TRACE(dangling ? "a dangling link" : "a link to a file");
    const std::filesystem::path target = outside.path() / "target";
    std::filesystem::remove(target);
    if (!dangling) outside.write("target", "keep me");
    std::filesystem::remove(dir.path() / "CONTACTS~.IDX");
    std::filesystem::create_symlink(target, dir.path() / "CONTACTS~.IDX");
    { tavtest::ListRun run(dir, "U R \"Y\" Enter Idle*20 Q" + kLeave); }
    EXPECT_EQ(std::filesystem::exists(target), !dangling);
    if (!dangling) {
      EXPECT_EQ(outside.read("target"), "keep me");
    }
    EXPECT_FALSE(std::filesystem::is_symlink(dir.path() / "CONTACTS.IDX"));
    EXPECT_EQ(tavtest::listProblems(), "");
    EXPECT_EQ(tavtest::namesOnDisk(dir), 2);
  }
}

TEST_F(SideFiles, AnImportFinishesASaveCutOffBeforeIt) {
  // A save of record 7 cut off after its journal: the list program's start would write it.
  std::string journal;
  ASSERT_TRUE(journalPathOf("Contacts", journal));
  const NameFields saved = name("Ann", "Changed", "Acme", "11111", "A1");
  ASSERT_EQ(writeJournalFile(journal, {Journal::Kind::OneRecord,
                                       {RecordWrite{kFirstNameRecord, recordFromName(saved)}},
                                       0, 0, false}),
            0);
  writeFile("names.csv", "First,Last,Company,Zip,Key\nCy,Cole,Gamma,33333,C3\n");
  {
    std::string a0 = "tav", a1 = "--import", a2 = "names.csv";
    char* argv[] = {a0.data(), a1.data(), a2.data()};
    std::ostringstream err;
    std::streambuf* old = std::cerr.rdbuf(err.rdbuf());
    const int status = importCommand(3, argv);
    std::cerr.rdbuf(old);
    ASSERT_EQ(status, 0) << err.str();
    EXPECT_NE(err.str().find("Contacts.Jnl: the list's last change was cut off"), std::string::npos)
        << err.str();
  }
  EXPECT_FALSE(std::filesystem::exists(journal)) << "left for a replay over the imported list";
  // The next start finds nothing to finish; the list holds the saved name and the imported one.
  { tavtest::ListRun next(dir, kLeave); }
  EXPECT_EQ(tavtest::listProblems(), "");
  ASSERT_EQ(tavtest::namesOnDisk(dir), 3);
  EXPECT_EQ(tavtest::storedName(dir, kFirstNameRecord)[2], "Changed");
  EXPECT_EQ(tavtest::storedName(dir, kFirstNameRecord + 1)[2], "Baker");
  EXPECT_EQ(tavtest::storedName(dir, kFirstNameRecord + 2)[2], "Cole");
}

}  // namespace
}  // namespace tav
