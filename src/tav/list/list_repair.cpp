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
#include "tav/list/list_intent.h"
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
  if (hostPathOf(intentFileName(list.LISTNAME), host) != 0) return false;
  bool present = false;
  std::optional<ListIntent> intent;
  platform::machine().traps().retry([&] { return readIntentFile(host, present, intent); });
  if (!present) return false;

  if (intent && intent->kind == ListIntent::Kind::SaveRecord) {
    data.writeRecord(intent->record, intent->bytes);
    data.reopen();
    list.NAMECOUNT = nameCountFromLength(data.length());
    data.PUTHDR(list);
  }
  rebuildIndexFromData(data, list.LISTNAME);
  platform::machine().traps().retry([&] { return removeIntentFile(host); });
  return true;
}

void rebuildIndexFromData(ListFile& data, const std::string& listName) {
  std::string beside = besideIndexName(listName);
  removeListFile(beside);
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
  const auto there = [&ec](const std::string& p) { return std::filesystem::exists(p, ec); };
  if (!there(paths.intent) && !there(paths.newData) && !there(paths.newIndex)) {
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
