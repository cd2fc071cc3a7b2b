// A read-only list program reads the list again while the program that holds it saves: a
// second process saves a name 1,000 times through the storage code, and the read-only side
// re-reads (as before each command) and walks every index meanwhile. A reading that a save
// overlaps is read again, so the sound list is never taken for a damaged one.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "list_fixture.h"
#include "tav/list/list_index_file.h"
#include "tav/list/list_reread.h"
#include "tav/list/record_save.h"

namespace tav {
namespace {

class EndTrap final : public platform::ErrorTrap {
 public:
  void onError(int errorNumber) override { ::_exit(100 + errorNumber % 100); }
};

// The list's files as a program has them open: the data file, the index through its engine.
struct OpenFiles {
  explicit OpenFiles(bool readOnly) {
    list.LISTNAME = "Contacts";
    writes.readOnly = readOnly;
    data.setReadOnly(readOnly);
    data.open(list);
    int code = newbpt::kLocateOpen, status = 0;
    index.MULTKEY = 1;
    index.IDXOPEN(indexFile, code, status);
  }
  int call(const std::string& operation, int ain, std::string& key, int& record) {
    std::string op = operation, ikey = key, nkey = key;
    int locate = 0, status = 0;
    index.AIN = ain;
    index.IDXCALL(indexFile, op, locate, status, key, record, ikey, nkey);
    return locate;
  }

  ListSettings list;
  ListFile data;
  IndexWrites writes;
  newbpt::Engine index{listIndexOpener(writes)};
  std::string indexFile = "Contacts";
};

// The holder: a name saved again and again, its company (and so a key) changed every time.
[[noreturn]] void saveOverAndOver(int saves, const NameFields& first) {
  OpenFiles files(false);
  EndTrap trap;
  const IndexCall call = [&](const std::string& op, int ain, std::string& key, int& record) {
    return files.call(op, ain, key, record);
  };
  for (int i = 0; i < saves; ++i) {
    NameFields name = first;
    name[4] = "Company of a long name number " + std::to_string(i % 7);
    int target = kFirstNameRecord;
    if (saveNameRecord({files.data, files.list, files.index, files.indexFile, files.writes}, name,
                       target, call, trap, [](SaveStep) {}) != 0) {
      ::_exit(2);
    }
  }
  ::_exit(0);
}

class ListReread : public testing::ListOnDisk {};

TEST_F(ListReread, ReReadingWhileTheHolderSaves1000TimesNeverFindsDamage) {
  std::vector<NameFields> names;
  for (int i = 0; i < 8; ++i) {
    const std::string n = std::to_string(i + 10);
    names.push_back(name("First" + n, "Last" + n, "Firm " + n + " of a long list of firms",
                         "1" + n, "K" + n));
  }
  makeList(names);
  OpenFiles reader(true);
  const auto reread = [&] {
    return rereadWhileSteady("Contacts", reader.indexFile, reader.writes.snapshot, [&] {
      reader.data.reopen();
      reader.list.NAMECOUNT = nameCountFromLength(reader.data.length());
      std::string key;
      int record = 0;
      reader.call("C", 1, key, record);
      int code = newbpt::kLocateOpen, st = 0;
      reader.index.IDXOPEN(reader.indexFile, code, st);
    });
  };
  EXPECT_EQ(reread(), 1) << "a list nobody changes is read once";

  const pid_t holder = ::fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) saveOverAndOver(1000, names[0]);

  int readings = 0, rereads = 0, damaged = 0, overlapped = 0, status = 0;
  std::string firstDamage;
  // Bounded by the holder's saves: the loop ends with it.
  while (::waitpid(holder, &status, WNOHANG) == 0) {
    const int made = reread();
    ++rereads;
    readings += made;
    overlapped += made > 1 ? 1 : 0;
    // What the commands then do: walk each index, every key naming a record of a name.
    for (int ain = 1; ain <= 4 && !reader.index.damaged(); ++ain) {
      std::string key;
      int record = 0;
      int entries = 0;
      for (int locate = reader.call("F", ain, key, record); locate != 0 && entries < 1000;
           locate = reader.call("N", ain, key, record), ++entries) {
        if (record != 0 && (record < kFirstNameRecord ||
                            record > lastNameRecord(reader.list.NAMECOUNT))) {
          ++damaged;
          if (firstDamage.empty()) firstDamage = "key " + key + " -> " + std::to_string(record);
        }
      }
      if (entries != static_cast<int>(names.size()) + 1) {
        ++damaged;
        if (firstDamage.empty()) firstDamage = "index " + std::to_string(ain) + ": " +
                                               std::to_string(entries) + " entries";
      }
    }
    if (reader.index.damaged()) {
      ++damaged;
      if (firstDamage.empty()) firstDamage = reader.index.damageDetail();
    }
  }
  ASSERT_TRUE(WIFEXITED(status)) << "the holder was killed";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the holder's saves failed";
  EXPECT_EQ(damaged, 0) << "first: " << firstDamage << " (" << rereads << " re-reads)";
  EXPECT_GT(rereads, 10) << "the re-reads hardly overlapped the saves";
  std::cout << rereads << " re-reads while 1000 saves ran, " << overlapped
            << " of them read again (" << readings << " readings)\n";
}

}  // namespace
}  // namespace tav
