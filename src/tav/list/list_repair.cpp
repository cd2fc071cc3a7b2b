// Start-up's repairs of the list's files: a cut-off change finished, a cut-off import put
// right, and the index made anew from the data file.
#include "tav/list/list_repair.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/file_lock.h"
#include "platform/machine.h"
#include "tav/list/index_entries.h"
#include "tav/list/list_host.h"
#include "tav/list/list_journal.h"
#include "tav/newbpt/engine.h"

namespace tav {

std::string besideIndexName(const std::string& listName) {
  return newbpt::prepareIndexName(listName + "~");
}

bool finishCutOffChange(ListFile& data, ListSettings& list) {
  // A re-creation stopped before its rename leaves its copy; the index it was to replace
  // is whole.
  removeListFile(besideIndexName(list.LISTNAME));

  std::string host;
  if (!journalPathOf(list.LISTNAME, host)) return false;
  bool present = false;
  std::optional<Journal> journal;
  platform::machine().traps().retry([&] { return readJournalFile(host, present, journal); });
  if (!present) return false;
  // A whole-list journal is the replacement's, finished before the list was opened.
  if (journal && journal->kind == Journal::Kind::WholeList && !journal->indexOnly) return false;

  if (journal && !journal->records.empty()) {
    for (const RecordWrite& w : journal->records) data.writeRecord(w.record, w.bytes);
    data.reopen();
    NameRecord header;
    data.readRecord(1, header);
    settingsFromHeader(header, list);
    list.NAMECOUNT = nameCountFromLength(data.length());
    data.PUTHDR(list);
  }
  rebuildIndexFromData(data, list.LISTNAME);
  platform::machine().traps().retry([&] { return removeJournalFile(host); });
  return true;
}

void rebuildIndexFromData(ListFile& data, const std::string& listName) {
  std::string beside = besideIndexName(listName);
  // Created fresh, so that the engine opens the new file and never a link planted there.
  writeFreshListFile(newbpt::prepareIndexName(beside), "");
  newbpt::Engine fresh;
  fresh.MULTKEY = 1;
  auto call = [&](const char* operation, int ain, const std::string& text, int record) {
    std::string op = operation, key, ikey = text, nkey = text;
    int locate = 0, status = 0;
    fresh.AIN = ain;
    fresh.IDXCALL(beside, op, locate, status, key, record, ikey, nkey);
  };
  call("O", 1, "", 0);
  insertStartEntries(call);
  const int names = nameCountFromLength(data.length());
  for (int r = kFirstNameRecord; r <= lastNameRecord(names); ++r) {
    if (static_cast<std::uint64_t>(r - 1) * kDataRecordSize >= data.length()) break;
    NameRecord bytes;
    data.readRecord(r, bytes);
    insertKeys(recordIndexKeys(bytes), r, call);
  }
  call("C", 1, "", 0);
  renameListFile(newbpt::prepareIndexName(beside), newbpt::prepareIndexName(listName));
}

ReplaceFound finishCutOffImport(const std::string& listName) {
  ListPaths paths;
  std::string why;
  if (!listPaths(listName, paths, why)) return ReplaceFound::Nothing;
  std::error_code ec;
  const auto there = [&ec](const std::string& p) {
    return std::filesystem::exists(std::filesystem::symlink_status(p, ec));
  };
  if (!there(paths.journal) && !there(paths.oldIntent) && !there(paths.newData) &&
      !there(paths.newIndex)) {
    return ReplaceFound::Nothing;
  }
  platform::FileLock guard;
  if (there(paths.data) &&
      guard.tryLock(paths.data, platform::LockKind::Exclusive) == platform::LockResult::InUse) {
    return ReplaceFound::Nothing;
  }
  std::string message;
  ReplaceFound found = ReplaceFound::Nothing;
  finishInterruptedReplace(listName, message, &found);
  return found;
}

}  // namespace tav
