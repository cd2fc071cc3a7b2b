// A name saved into the list's files, put back whole when the disk fills part-way.
#include "tav/list/record_save.h"

#include "platform/machine.h"
#include "tav/list/index_entries.h"
#include "tav/list/list_host.h"
#include "tav/list/list_journal.h"
#include "tav/list/list_replace.h"
#include "tav/list/name_save.h"

namespace tav {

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

int saveNameRecord(OpenList files, const NameFields& name, int& target, const IndexCall& call,
                   platform::ErrorTrap& outer, const std::function<void(SaveStep)>& show) {
  ListFile& data = files.data;
  ListSettings& list = files.list;
  newbpt::Engine& index = files.index;
  const int ainOnEntry = index.AIN;
  const int countBefore = list.NAMECOUNT;
  const bool existing = target > 0;
  if (!existing) target = countBefore + 7;
  // The keys are taken from the record as it is written (each field cut to its width), so
  // that the index holds exactly what the data file does.
  const NameRecord fresh = recordFromName(name);
  const IndexKeys savedKeys = recordIndexKeys(fresh);

  // What a full disk makes the save put back.
  const std::uint64_t dataLength = data.length();
  NameRecord oldHeader, old;
  data.readRecord(1, oldHeader);
  data.readRecord(target, old);
  std::string journalHost;
  const bool haveJournal = journalPathOf(list.LISTNAME, journalHost);

  files.indexWrites.beginUndo(indexFileLength(files.indexFile));
  try {
    SaveTrap saveTrap(outer);
    const platform::TrapScope scope(platform::machine().traps(), saveTrap);
    // 1. The journal, whole on disk before anything else changes (list_file.h).
    if (haveJournal) {
      const Journal journal{Journal::Kind::OneRecord, {RecordWrite{target, fresh}}, 0, 0, false};
      platform::machine().traps().retry([&] { return writeJournalFile(journalHost, journal); });
    }
    // 2. The header, the old keys, the record, the new keys. Nothing of them is forced to
    // disk before the last: the journal finishes any prefix a stop leaves.
    if (!existing) {
      ++list.NAMECOUNT;
      NameRecord header = oldHeader;
      putHeaderSettings(header, list, false);
      data.writeRecord(1, header);
    }
    show(SaveStep::UpdatingIndex);
    if (existing) deleteChangedKeys(recordIndexKeys(old), savedKeys, target, call);
    show(SaveStep::SavingRecord);
    data.writeRecord(target, fresh);
    insertKeys(savedKeys, target, call);
    show(SaveStep::KeysWritten);

    index.AIN = ainOnEntry;
    int code = newbpt::kLocateClose, status = 0;
    index.IDXCLOSE(files.indexFile, code, status);
    code = newbpt::kLocateOpen;
    index.IDXOPEN(files.indexFile, code, status);
    show(SaveStep::Done);
    data.reopen();
  } catch (const SaveCutShort& cut) {
    // Both files back to how they were before this name, then the message.
    std::string key;
    int r = 0;
    if (index.isOpen()) call("C", 1, key, r);
    undoIndexWrites(files.indexWrites, files.indexFile);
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
    index.IDXOPEN(files.indexFile, code, status);
    if (haveJournal) platform::machine().traps().retry([&] { return removeJournalFile(journalHost); });
    show(SaveStep::CutShort);
    return cut.error;
  }
  // 3. Both files on disk: the change is whole, and nothing is to be put back any more.
  files.indexWrites.endUndo();
  if (haveJournal) platform::machine().traps().retry([&] { return dropJournalFile(journalHost); });
  return 0;
}

}  // namespace tav
