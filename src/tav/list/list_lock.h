// Who may change a list: the lock on its data file (list name + ".Dat"). The list program
// holds an exclusive lock for as long as it runs on the list (a second one is offered read
// only, list_in_use.cpp); the command-line commands take a shared lock to read a list (--check,
// --export, --print) and an exclusive one to replace it (--import), waiting up to 10 s.
// The data file is what is locked because it is the one file of a list that is never
// replaced by the list program (the index is re-created beside and renamed over): a lock on
// it stays on the list. A command that replaces the data file itself does so while holding
// the exclusive lock on the old one. The locks are advisory (see platform/file_lock.h).
#pragma once

#include <chrono>
#include <ostream>
#include <string>

#include "platform/file_lock.h"

namespace tav {

// The exit status of a command-line command that found the list in use.
constexpr int kListInUseStatus = 3;
constexpr std::chrono::seconds kCommandLockWait{10};

struct ListCommandLock {
  int status = 0;           // 0: go on (lock held, or none needed or possible); 3: in use
  platform::FileLock lock;  // held until this object ends
};

// The lock a command-line command takes on LIST.Dat before it reads or replaces the list. A
// list without a data file needs none (status 0, nothing held). A file system without locks
// is said once on err and the command goes on without one. After wait without the lock, a
// message naming the list on err and status 3. While it waits, a line on err when err is a
// terminal's.
ListCommandLock lockListForCommand(const std::string& listName, platform::LockKind kind,
                                   std::ostream& err,
                                   std::chrono::milliseconds wait = kCommandLockWait);

}  // namespace tav
