// SAVENAME, saving the current name into its record and bringing the four indexes (last
// name, company, zip code, key) up to date, and finding a deleted name's record that a new
// name can take.
//
// Every key carries its record number (MULTKEY 1), so a name's key is deleted and inserted
// with its record: a key that did not change is already there and "I" leaves it alone.
#include <functional>

#include "lib/screen/screen.h"
#include "platform/error_trap.h"
#include "platform/machine.h"
#include "tav/index_entries.h"
#include "tav/list_host.h"
#include "tav/list_intent.h"
#include "tav/list_program.h"
#include "tav/name_save.h"
#include "tav/name_screen.h"
#include "tav/newbpt/engine.h"
#include "tav/tavsubs/tavsubs.h"

namespace tav {

namespace {
constexpr int kMessageRow = 5;
}  // namespace

bool ListProgram::findReusableRecord(int& record) {
  const int found = reusableRecord(list.NAMECOUNT, std::bind_front(&ListProgram::indexCall, this),
                                   [this](int r, NameRecord& bytes) { data.readRecord(r, bytes); });
  index.AIN = 1;
  if (found == 0) return false;
  record = found;
  return true;
}

namespace {

// A full disk in the middle of a save: thrown by the save's trap, caught by the save, which
// puts both files back before it reports it.
struct SaveCutShort {
  int error = 0;
};

// The save's own trap: a full disk (or no more files) ends the save, not the program; every
// other error goes to the program's trap as ever.
class SaveTrap final : public platform::ErrorTrap {
 public:
  explicit SaveTrap(platform::ErrorTrap& outer) : outer_(outer) {}
  void onError(int errorNumber) override {
    if (errorNumber == platform::doserr::kDiskFull ||
        errorNumber == platform::doserr::kTooManyFiles) {
      throw SaveCutShort{errorNumber};
    }
    outer_.onError(errorNumber);
  }

 private:
  platform::ErrorTrap& outer_;
};

}  // namespace

bool ListProgram::SAVENAME(int& record) {
  const int ainOnEntry = index.AIN;
  const int normal = colours.NORMATTR();
  int target = record;
  if (target < 1) {
    int reuse = 0;
    if (findReusableRecord(reuse)) target = reuse;
  }
  const bool existing = target > 0;
  const int countBefore = list.NAMECOUNT;
  if (!existing) target = list.NAMECOUNT + 7;
  // The keys are taken from the record as it is written (each field cut to its width), so
  // that the index holds exactly what the data file does.
  const NameRecord fresh = recordFromName(NAMEFLD);
  const IndexKeys savedKeys = recordIndexKeys(fresh);
  const auto keyCall = std::bind_front(&ListProgram::indexCall, this);

  // What a full disk makes the save put back.
  const std::uint64_t dataLength = data.length();
  NameRecord oldHeader, old;
  data.readRecord(1, oldHeader);
  data.readRecord(target, old);
  std::string intentHost;
  const bool haveIntent = hostPathOf(intentFileName(list.LISTNAME), intentHost) == 0;

  indexWrites.beginUndo(indexFileLength(indexFile));
  try {
    SaveTrap saveTrap(trap_);
    const platform::TrapScope scope(platform::machine().traps(), saveTrap);
    // 1. The intent, whole on disk before anything else changes (list_file.h).
    if (haveIntent) {
      platform::machine().traps().retry([&] {
        return writeIntentFile(intentHost, ListIntent{ListIntent::Kind::SaveRecord, target, fresh});
      });
    }
    // 2. The header, the old keys, the record, the new keys.
    if (!existing) {
      ++list.NAMECOUNT;
      data.PUTHDR(list);
    }
    sayAt(kMessageRow, 20, normal, "Updating Index . . .");
    if (existing) deleteChangedKeys(recordIndexKeys(old), savedKeys, target, keyCall);
    sayAt(kMessageRow, 42, normal, "Saving Record . . .");
    data.writeRecord(target, fresh);
    insertKeys(savedKeys, target, keyCall);
    // A damaged index is told now: the re-open below starts it afresh.
    reportIndexDamage();

    index.AIN = ainOnEntry;
    int code = newbpt::kLocateClose, status = 0;
    index.IDXCLOSE(indexFile, code, status);
    code = newbpt::kLocateOpen;
    index.IDXOPEN(indexFile, code, status);
    sayAt(kMessageRow, 19, normal, std::string(55, ' '));
    data.reopen();
  } catch (const SaveCutShort&) {
    // Both files back to how they were before this name, then the message.
    std::string key;
    int r = 0;
    if (index.isOpen()) indexCall("C", 1, key, r);
    undoIndexWrites(indexWrites, indexFile);
    list.NAMECOUNT = countBefore;
    data.writeRecord(1, oldHeader);
    if (existing) {
      data.writeRecord(target, old);
      data.reopen();
    } else {
      data.cutTo(dataLength);
    }
    index.AIN = ainOnEntry;
    int code = newbpt::kLocateOpen, status = 0;
    index.IDXOPEN(indexFile, code, status);
    if (haveIntent) platform::machine().traps().retry([&] { return removeIntentFile(intentHost); });
    sayAt(kMessageRow, 19, normal, std::string(55, ' '));
    platform::machine().beep();
    STATUSMSG("Disk Error (Full or Too Many Files/Directory Entries).  Not saved.  Press a key.");
    platform::machine().getKey();
    return false;
  }
  // 3. Both files on disk: the change is whole, and nothing is to be put back any more.
  indexWrites.endUndo();
  if (haveIntent) platform::machine().traps().retry([&] { return removeIntentFile(intentHost); });
  record = target;
  return true;
}

}  // namespace tav
