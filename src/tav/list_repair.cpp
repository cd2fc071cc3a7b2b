// Finishing at start-up a change that a stopped program left half done (the order of the
// writes and why this repair is right: list_file.h), and making a new index from the data
// file beside the old one.
#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/file_lock.h"
#include "platform/machine.h"
#include "tav/index_entries.h"
#include "tav/list_host.h"
#include "tav/list_intent.h"
#include "tav/list_program.h"
#include "tav/list_replace.h"
#include "tav/tavsubs/msg_box.h"

namespace tav {

void ListProgram::repairCutOffChange() {
  // A re-creation stopped before its rename leaves its copy; the index it was to replace
  // is whole.
  removeListFile(besideIndexName());

  std::string host;
  if (hostPathOf(intentFileName(list.LISTNAME), host) != 0) return;
  bool present = false;
  std::optional<ListIntent> intent;
  platform::machine().traps().retry([&] { return readIntentFile(host, present, intent); });
  if (!present) return;

  if (intent && intent->kind == ListIntent::Kind::SaveRecord) {
    data.writeRecord(intent->record, intent->bytes);
    data.reopen();
    list.NAMECOUNT = nameCountFromLength(data.length());
    data.PUTHDR(list);
  }
  rebuildIndexFromData();
  platform::machine().traps().retry([&] { return removeIntentFile(host); });

  std::string answer = kNoWait;
  MSGBOX(colours, answer, "", "The list's last change was cut off.",
         "It is finished now.  Press a key . . ",
         list.LISTNAME + ".IDX made again from the names");
  platform::machine().getKey();
}

void ListProgram::rebuildIndexFromData() {
  std::string beside = besideIndexName();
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
  renameListFile(newbpt::prepareIndexName(beside), newbpt::prepareIndexName(list.LISTNAME));
}

void ListProgram::finishCutOffImport() {
  ListPaths paths;
  std::string why;
  if (!listPaths(list.LISTNAME, paths, why)) return;
  std::error_code ec;
  const auto there = [&ec](const std::string& p) { return std::filesystem::exists(p, ec); };
  if (!there(paths.intent) && !there(paths.newData) && !there(paths.newIndex)) return;
  // An import still running holds the list; it finishes its own renames.
  platform::FileLock guard;
  if (there(paths.data) &&
      guard.tryLock(paths.data, platform::LockKind::Exclusive) == platform::LockResult::InUse) {
    return;
  }
  std::string message;
  ReplaceFound found = ReplaceFound::Nothing;
  finishInterruptedReplace(list.LISTNAME, message, &found);
  guard.release();
  if (found == ReplaceFound::Nothing) return;
  const bool failed = found == ReplaceFound::Failed;
  std::string answer = kNoWait;
  MSGBOX(colours, answer, "", "The list's last import was cut off.",
         failed ? "It could not be put right.  Press a key" : "It is put right now.  Press a key . . ",
         failed                          ? "tav --check names what is wrong"
         : found == ReplaceFound::Finished ? "The list is the imported one"
                                           : "The list is as it was before it");
  platform::machine().getKey();
}

}  // namespace tav
