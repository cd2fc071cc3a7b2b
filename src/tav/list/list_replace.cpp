// The two-file replacement of a list and its recovery.
#include "tav/list/list_replace.h"

#include <fcntl.h>
#include <unistd.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "platform/file_lock.h"
#include "platform/host_files.h"
#include "tav/list/list_file.h"
#include "tav/list/list_host.h"
#include "tav/list/list_journal.h"
#include "tav/newbpt/engine.h"

namespace tav {

namespace {

class HostDisk final : public ReplaceDisk {
 public:
  int writeFile(const std::string& path, const std::string& bytes) override {
    return platform::writeFreshHostFile(path, bytes);
  }
  int renameFile(const std::string& from, const std::string& to) override {
    return platform::moveHostFile(from, to);
  }
  int removeFile(const std::string& path) override { return platform::unlinkHostFile(path); }
  int syncDirectory(const std::string& path) override { return platform::syncDirectoryOf(path); }
};

bool exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

std::uintmax_t sizeOf(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)
             ? static_cast<std::uintmax_t>(st.st_size)
             : static_cast<std::uintmax_t>(-1);
}

// The index kept in another folder than the data file (a link to another disk).
bool apart(const ListPaths& p) {
  return platform::hostDirectoryOf(p.index) != platform::hostDirectoryOf(p.data);
}

std::string asText(const std::vector<std::uint8_t>& b) { return {b.begin(), b.end()}; }

std::string failure(const std::string& step, const std::string& path, int err) {
  return step + " " + path + ": " + std::strerror(err);
}

// What the journal (or the intent file before it) says of a replacement: absent (neither
// file), torn (a journal that is not whole), a save's (kinds 1 and 2), or the replacement.
enum class Marked { None, Torn, Save, Replace, Unreadable };

Marked readMark(const ListPaths& p, Journal& journal, std::string& which) {
  bool present = false;
  std::optional<Journal> j;
  which = p.journal;
  if (readJournalFile(p.journal, present, j) != 0) return Marked::Unreadable;
  if (present) {
    if (!j) return Marked::Torn;
    journal = *j;
    return journal.kind == Journal::Kind::WholeList && !journal.indexOnly ? Marked::Replace
                                                                          : Marked::Save;
  }
  which = p.oldIntent;
  if (!exists(p.oldIntent)) return Marked::None;
  std::string text, why;
  if (!readHostFile(p.oldIntent, text, why, 4096)) return Marked::Unreadable;
  const std::optional<Journal> old = decodeReplaceIntent(text);
  if (!old) return Marked::Unreadable;
  journal = *old;
  return Marked::Replace;
}

// What a replacement that failed before the journal counts had written beside the list.
void removeBeside(const ListPaths& p, ReplaceDisk& disk) {
  disk.removeFile(p.journal);
  disk.removeFile(p.newData);
  disk.removeFile(p.newIndex);
}

}  // namespace

bool listPaths(const std::string& listName, ListPaths& paths, std::string& why) {
  std::string name = listName.empty() ? std::string("Contacts") : listName;
  const std::string dataName = ListFile::dataFileName(name);
  const std::string indexName = newbpt::prepareIndexName(name);
  std::string journal;
  int err = hostPathOf(dataName, paths.data);
  if (err == 0) err = hostPathOf(indexName, paths.index);
  if (err == 0) err = hostPathOf(journalFileName(name), journal);
  if (err != 0) {
    why = dataName + ": the name does not lead to a file (DOS error " + std::to_string(err) + ")";
    return false;
  }
  paths.oldIntent = paths.data + ".replace";
  paths.data = platform::linkTargetOf(paths.data);
  paths.index = platform::linkTargetOf(paths.index);
  paths.newData = paths.data + ".new";
  paths.newIndex = paths.index + ".new";
  paths.journal = platform::hostDirectoryOf(paths.data) + "/" + platform::hostNameOf(journal);
  return true;
}

bool journalPathOf(const std::string& listName, std::string& host) {
  ListPaths paths;
  std::string why;
  if (!listPaths(listName, paths, why)) return false;
  host = paths.journal;
  return true;
}

std::unique_ptr<ReplaceDisk> hostDisk() { return std::make_unique<HostDisk>(); }

int replaceList(const ListPaths& p, const std::string& dataBytes, const std::string& indexBytes,
                ReplaceDisk& disk, std::string& why) {
  int err = disk.writeFile(p.newData, dataBytes);
  // The new data file locked before it takes the list's name, so that a program starting
  // after the rename waits for this one as it would on the old file.
  platform::FileLock newLock;
  if (err == 0) newLock.tryLock(p.newData, platform::LockKind::Exclusive);
  if (err == 0) err = disk.writeFile(p.newIndex, indexBytes);
  if (err != 0) {
    why = failure("writing beside", p.data, err);
    removeBeside(p, disk);
    return err;
  }
  return replaceWithNewFiles(p, dataBytes.size(), indexBytes.size(), disk, why);
}

int replaceWithNewFiles(const ListPaths& p, std::uint64_t dataSize, std::uint64_t indexSize,
                        ReplaceDisk& disk, std::string& why) {
  Journal journal;
  journal.kind = Journal::Kind::WholeList;
  journal.dataSize = dataSize;
  journal.indexSize = indexSize;
  // The new files' names on disk before the journal that sends the next start to them.
  int err = disk.syncDirectory(p.newData);
  if (err == 0 && apart(p)) err = disk.syncDirectory(p.newIndex);
  if (err == 0) err = disk.writeFile(p.journal, asText(encodeJournal(journal)));
  if (err == 0) err = disk.syncDirectory(p.journal);
  if (err != 0) {
    why = failure("writing beside", p.data, err);
    removeBeside(p, disk);
    return err;
  }
  // From here the new list counts: what fails now is finished by the next finishReplace.
  if ((err = disk.renameFile(p.newData, p.data)) != 0 ||
      (err = disk.renameFile(p.newIndex, p.index)) != 0 ||
      (err = disk.syncDirectory(p.data)) != 0 ||
      (apart(p) && (err = disk.syncDirectory(p.index)) != 0) ||
      (err = disk.removeFile(p.journal)) != 0 || (err = disk.syncDirectory(p.journal)) != 0) {
    why = failure("replacing", p.data, err) + " (finished when the list is next used)";
    return err;
  }
  return 0;
}

bool finishReplace(const ListPaths& p, ReplaceDisk& disk, std::string& message,
                   ReplaceFound* found) {
  ReplaceFound ignored = ReplaceFound::Nothing;
  ReplaceFound& outcome = found != nullptr ? *found : ignored;
  outcome = ReplaceFound::Nothing;
  message.clear();
  // Each way out says what was found and done, in the message and in the outcome.
  const auto ended = [&](ReplaceFound what, std::string text) {
    outcome = what;
    message = std::move(text);
    return what != ReplaceFound::Failed;
  };
  Journal journal;
  std::string which;
  const Marked mark = readMark(p, journal, which);
  if (mark == Marked::Unreadable) {
    return ended(ReplaceFound::Failed,
                 which + ": not a replacement journal this program wrote; left alone");
  }
  if (mark == Marked::Save) return true;  // the list program's start finishes a save
  const std::string oldTmp = p.oldIntent + ".tmp";
  if (mark != Marked::Replace) {
    // No whole journal: the replacement never counted. A torn journal beside no new files
    // is a save's, for the list program's start.
    if (!exists(p.newData) && !exists(p.newIndex) && !exists(oldTmp)) return true;
    // The torn journal first: new files left without it are undone all the same.
    int err = mark == Marked::Torn ? disk.removeFile(p.journal) : 0;
    if (err == 0) err = disk.removeFile(oldTmp);
    if (err == 0) err = disk.removeFile(p.newData);
    if (err == 0) err = disk.removeFile(p.newIndex);
    if (err == 0) err = disk.syncDirectory(p.data);
    if (err == 0 && apart(p)) err = disk.syncDirectory(p.index);
    if (err != 0) {
      return ended(ReplaceFound::Failed,
                   failure("removing the unfinished new files beside", p.data, err));
    }
    return ended(ReplaceFound::Undone,
                 p.data + ": an interrupted replacement was undone; the list is as it was");
  }
  // A new file still there must be whole (it was forced to disk before the journal was).
  if ((exists(p.newData) && sizeOf(p.newData) != journal.dataSize) ||
      (exists(p.newIndex) && sizeOf(p.newIndex) != journal.indexSize)) {
    return ended(ReplaceFound::Failed,
                 which + ": the new files beside the list are not the size it names; "
                         "left alone");
  }
  int err = 0;
  if (exists(p.newData)) err = disk.renameFile(p.newData, p.data);
  if (err == 0 && exists(p.newIndex)) err = disk.renameFile(p.newIndex, p.index);
  if (err == 0) err = disk.syncDirectory(p.data);
  if (err == 0 && apart(p)) err = disk.syncDirectory(p.index);
  if (err == 0) err = disk.removeFile(which);
  if (err == 0) err = disk.removeFile(oldTmp);
  if (err == 0) err = disk.syncDirectory(which);
  if (err != 0) {
    return ended(ReplaceFound::Failed,
                 failure("finishing the interrupted replacement of", p.data, err));
  }
  return ended(ReplaceFound::Finished,
               p.data + ": an interrupted replacement was finished; the list is the new one");
}

bool finishInterruptedReplace(const std::string& listName, std::string& message,
                              ReplaceFound* found) {
  if (found != nullptr) *found = ReplaceFound::Nothing;
  ListPaths paths;
  if (!listPaths(listName, paths, message)) return true;  // nothing of this name to put right
  return finishReplace(paths, *hostDisk(), message, found);
}

}  // namespace tav
