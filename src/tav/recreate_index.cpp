// R of the utility menu: re-creating (or creating) the index from the data file. Every
// name's four keys (last name, company, zip code, key field) are deleted and inserted again,
// so that each is in its index whatever the index held before; entries that no name has any
// more stay. The data file is only read.
//
// An index that is damaged (its trees fail the integrity check, or it is no index file at all)
// cannot be put right key by key: it is emptied and made again from the start entries and
// the names. Nothing is lost by that, since the data file holds every name.
//
// All of it happens in a copy of the index beside it (LIST~.IDX), renamed over the index
// once the run (finished or aborted) is on disk (list/index_copy.h).
#include <cstdint>
#include <functional>
#include <string>

#include "lib/minput/minput.h"
#include "lib/screen/files.h"
#include "lib/screen/screen.h"
#include "platform/machine.h"
#include "tav/list/index_copy.h"
#include "tav/list/index_entries.h"
#include "tav/list/list_host.h"
#include "tav/list/list_repair.h"
#include "tav/list_program.h"
#include "tav/tavsubs/tavsubs.h"

namespace tav {

namespace {

constexpr const char* kPauseHint = "Press any key to pause or abort";
constexpr int kIndexKeys = 4;  // last name, company, zip code, key
constexpr int kKeyWidth = 50;

// Number text: a leading blank when not negative, and the blank that follows a number.
std::string numberText(int n) { return (n < 0 ? "" : " ") + std::to_string(n) + " "; }

}  // namespace

void ListProgram::recreateIndex() {
  platform::Machine& machine = platform::machine();
  const int attr = colours.NORMATTR();

  // 1. Nothing to make the index from.
  const std::string dataName = list.LISTNAME + ".DAT";
  if (screen::FEXISTS(dataName) == 0) {
    int row = 12, col = 9, a = attr;
    SAYAT(row, col, a, "\xB3[" + dataName + "] Not Found - Can't Create Index.  Press a key.\xB3");
    machine.beep();
    machine.getKey();
    return;
  }

  // 2. The number of names as the file's length gives it.
  list.NAMECOUNT = nameCountFromLength(data.length());

  // 3. The question, answered with a line ended by Enter; Esc counts as no.
  {
    int row = 9, col = 20, a = attr;
    machine.beep();
    SAYAT(row, col, a, "[Re-Create Index] Are You Sure? (Y/N) ");
    const minput::FieldResult answer =
        minput::editField({.allowed = VALIDCHARS,
                           .length = platform::kScreenCols + 1 - machine.video().cursor().col,
                           .colour = attr});
    const std::size_t first = answer.value.find_first_not_of(' ');
    const std::string typed = first == std::string::npos ? "" : answer.value.substr(first);
    if (answer.escaped() || (typed != "Y" && typed != "y")) return;
  }

  // 4. Both files afresh; an index beyond repair is emptied first.
  {
    int row = 9, col = 20, a = attr;
    SAYAT(row, col, a, "Updating " + list.LISTNAME + ".IDX.  Just a moment. . .");
  }
  data.reopen();
  std::string key;
  int record = 0;
  auto closeIndex = [&] { indexCall("C", index.AIN, key, record); };
  auto openIndexFile = [&] {
    int code = newbpt::kLocateOpen, status = 0;
    index.IDXOPEN(indexFile, code, status);
  };
  closeIndex();
  // The work is done on a copy beside the index, renamed over it at the end: a program
  // stopped half-way leaves the index as it was (list_file.h).
  const std::string listIndex = indexFile;
  const std::string beside = besideIndexName(list.LISTNAME);
  startIndexCopy(indexFile, beside);
  indexFile = beside;
  openIndexFile();
  if (index.damaged()) {
    // Damage the open found in what the check passed: the index is emptied all the same.
    closeIndex();
    emptyIndexFile(indexFile);
    openIndexFile();
  }
  // Every index keeps its start entry (one already there is left as it is).
  insertStartEntries(std::bind_front(&ListProgram::indexCall, this));
  STATUSMSG(kPauseHint);

  // 5. Every name's keys, deleted and inserted again.
  const int lastRecord = lastNameRecord(list.NAMECOUNT);
  for (int r = kFirstNameRecord; r <= lastRecord; ++r) {
    if (static_cast<std::uint64_t>(r) * kDataRecordSize > data.length()) break;
    NameFields name;
    int rec = r;
    READNAME(data, name, rec);
    for (int i = 1; i <= kIndexKeys; ++i) {
      const std::string text = indexKeyText(name[kIndexKeyField[i]]);
      key = text;
      record = r;
      indexCall("D", i, key, record);
      key = text;
      record = r;
      indexCall("I", i, key, record);
      std::string line = text.substr(0, kKeyWidth);
      line.resize(kKeyWidth, ' ');
      line += numberText(r - 6) + " of" + numberText(list.NAMECOUNT);
      screen::WRITEAT(i + 10, 10, attr, line);
    }
    if (index.damaged()) {
      // Damage the check before did not see: said, and the run ends here.
      reportIndexDamage();
      break;
    }
    std::string answer;
    ASKGOON(answer);
    if (answer == kQuitAnswer) break;
    if (!answer.empty()) STATUSMSG(kPauseHint);
  }

  // 6. Everything on disk, the copy in the index's place.
  index.AIN = 1;
  data.reopen();
  closeIndex();
  renameListFile(newbpt::prepareIndexName(beside), newbpt::prepareIndexName(listIndex));
  indexFile = listIndex;
  openIndexFile();
}

}  // namespace tav
