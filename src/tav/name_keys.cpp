// SAVENAME, saving the current name into its record with its messages (the save itself:
// list/record_save.h), and finding a deleted name's record that a new name can take.
#include <functional>

#include "lib/screen/screen.h"
#include "platform/machine.h"
#include "tav/list/index_entries.h"
#include "tav/list/record_save.h"
#include "tav/list_program.h"
#include "tav/name_screen.h"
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

bool ListProgram::SAVENAME(int& record) {
  const int ainOnEntry = index.AIN;
  const int normal = colours.NORMATTR();
  int target = record;
  if (target < 1) {
    int reuse = 0;
    if (findReusableRecord(reuse)) target = reuse;
  }
  const auto show = [&](SaveStep step) {
    switch (step) {
      case SaveStep::UpdatingIndex: sayAt(kMessageRow, 20, normal, "Updating Index . . ."); break;
      case SaveStep::SavingRecord: sayAt(kMessageRow, 42, normal, "Saving Record . . ."); break;
      case SaveStep::KeysWritten: reportIndexDamage(); break;  // the re-open starts it afresh
      case SaveStep::Done:
      case SaveStep::CutShort: sayAt(kMessageRow, 19, normal, std::string(55, ' ')); break;
    }
  };
  index.AIN = ainOnEntry;  // the lookup above moved it; the save puts this one back
  const int fullDisk =
      saveNameRecord({data, list, index, indexFile, indexWrites}, NAMEFLD, target,
                     std::bind_front(&ListProgram::indexCall, this), trap_, show);
  if (fullDisk != 0) {
    platform::machine().beep();
    STATUSMSG("Disk Error (Full or Too Many Files/Directory Entries).  Not saved.  Press a key.");
    platform::machine().getKey();
    return false;
  }
  record = target;
  return true;
}

}  // namespace tav
