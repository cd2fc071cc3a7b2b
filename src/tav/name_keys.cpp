// SAVENAME, saving the current name into its record and bringing the four indexes (last
// name, company, zip code, key) up to date, and finding a deleted name's record that a new
// name can take.
//
// Every key carries its record number (MULTKEY 1), so a name's key is deleted and inserted
// with its record: a key that did not change is already there and "I" leaves it alone.
#include "lib/screen/screen.h"
#include "tav/list_program.h"
#include "tav/name_save.h"
#include "tav/name_screen.h"
#include "tav/newbpt/engine.h"

namespace tav {

namespace {
constexpr int kKeyIndex = 4;
constexpr const char* kDeletedPrefix = "DELET";
constexpr int kMessageRow = 5;
}  // namespace

bool ListProgram::findReusableRecord(int& record) {
  std::string key = kDeletedPrefix;
  int found = 0;
  indexCall("G", kKeyIndex, key, found);
  index.AIN = 1;
  NameRecord r;
  if (found >= kFirstNameRecord) data.readRecord(found, r);
  if (!mayReuseRecord(key, found, list.NAMECOUNT, r)) return false;
  record = found;
  return true;
}

void ListProgram::SAVENAME(int& record) {
  const int ainOnEntry = index.AIN;
  const int normal = colours.NORMATTR();
  if (record < 1) {
    int reuse = 0;
    if (findReusableRecord(reuse)) record = reuse;
  }
  const bool existing = record > 0;
  if (!existing) {
    ++list.NAMECOUNT;
    data.PUTHDR(list);
    record = list.NAMECOUNT + 6;
  }
  NameRecord old;
  data.readRecord(record, old);
  // The keys are taken from the record as it is written (each field cut to its width), so
  // that the index holds exactly what the data file does.
  const NameRecord fresh = recordFromName(NAMEFLD);
  const std::array<std::string, 5> storedKeys = recordIndexKeys(old);
  const std::array<std::string, 5> savedKeys = recordIndexKeys(fresh);

  sayAt(kMessageRow, 20, normal, "Updating Index . . .");
  if (existing) {
    for (int i = 1; i <= 4; ++i) {
      const auto k = static_cast<std::size_t>(i);
      if (storedKeys[k] == savedKeys[k]) continue;
      std::string key = storedKeys[k];
      int r = record;
      indexCall("D", i, key, r);
    }
  }
  sayAt(kMessageRow, 42, normal, "Saving Record . . .");
  data.writeRecord(record, fresh);
  for (int i = 1; i <= 4; ++i) {
    std::string key = savedKeys[static_cast<std::size_t>(i)];
    int r = record;
    indexCall("I", i, key, r);
  }
  // A damaged index is told now: the re-open below starts it afresh.
  reportIndexDamage();

  index.AIN = ainOnEntry;
  int code = newbpt::kLocateClose, status = 0;
  index.IDXCLOSE(indexFile, code, status);
  code = newbpt::kLocateOpen;
  index.IDXOPEN(indexFile, code, status);
  sayAt(kMessageRow, 19, normal, std::string(55, ' '));
  data.reopen();
}

}  // namespace tav
