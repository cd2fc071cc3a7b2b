// Who may change a list: the lock on its data file (list name + ".Dat"). The list program
// holds an exclusive lock for as long as it runs on the list (a second one is offered read
// only, list_in_use.cpp); the command-line commands take a shared lock to read a list (--check,
// --export, --print) and an exclusive one to replace it (--import), waiting up to 10 s.
// The lock is on the data file, and an import renames a new data file over it: the lock is
// then on a file the name no longer holds. So every lock is checked against the name once
// taken, and taken again on the new file when a rename came between (platform/file_lock.h);
// a program that starts while an import holds the old file waits for the import to end,
// since the import holds the old file until its renames are done and the new file, which it
// does not lock, is the one the late comer locks only after that. Two imports that create a
// list, which has no data file to lock yet, are kept apart by an exclusive lock on the folder
// first. The locks are advisory (see platform/file_lock.h).
#pragma once

#include <chrono>
#include <ostream>
#include <string>

#include "platform/file_lock.h"

namespace tav {

// The exit status of a command-line command that found the list in use.
constexpr int kListInUseStatus = 3;
// The exit status of one that found a FIFO, a device or a folder where the data file belongs.
constexpr int kListNotAFileStatus = 2;
constexpr std::chrono::seconds kCommandLockWait{10};

struct ListCommandLock {
  int status = 0;           // 0: go on (lock held, or none needed or possible); 3: in use
  platform::FileLock lock;  // held until this object ends
};

// The lock a command-line command takes on LIST.Dat before it reads or replaces the list. A
// list without a data file needs none (status 0, nothing held). A file system without locks
// is said once on err and the command goes on without one. After wait without the lock, a
// message naming the list on err and status 3. While it waits, a line on err when err is a
// terminal's. A data file that is no regular file: a message and status 2, at once.
ListCommandLock lockListForCommand(const std::string& listName, platform::LockKind kind,
                                   std::ostream& err,
                                   std::chrono::milliseconds wait = kCommandLockWait);

}  // namespace tav
