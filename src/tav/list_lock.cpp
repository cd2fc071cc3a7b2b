// Taking the list's lock: at the list program's start (in use: read only or quit) and for
// the command-line commands (wait, then status 3).
#include "tav/list_lock.h"

#include <unistd.h>

#include <cstring>

#include "platform/machine.h"
#include "tav/list_file.h"
#include "tav/list_host.h"
#include "tav/list_program.h"
#include "tav/name_screen.h"
#include "tav/tavsubs/msg_box.h"
#include "tav/tavsubs/tavsubs.h"

namespace tav {

namespace {

// Decides whether a command or the list program may go ahead with a list, by trying a lock on its
// data file. A command goes on with status 0 and must keep the returned object for as long as it
// needs the lock. The list program, finding the list taken, can stay on as a reader:
// refusedReadOnly() then turns away the commands that ask it, and rereadList() brings in what the
// other program saved.
bool fileExists(const std::string& host) { return ::access(host.c_str(), F_OK) == 0; }

}  // namespace

ListCommandLock lockListForCommand(const std::string& listName, platform::LockKind kind,
                                   std::ostream& err, std::chrono::milliseconds wait) {
  ListCommandLock out;
  const std::string dataName = ListFile::dataFileName(listName.empty() ? "Contacts" : listName);
  std::string host;
  if (hostPathOf(dataName, host) != 0 || !fileExists(host)) return out;  // nothing to lock
  // This first try does not wait, so the line about waiting is written only when the list is found
  // taken.
  platform::LockResult r = out.lock.tryLock(host, kind);
  if (r == platform::LockResult::InUse) {
    if (::isatty(STDERR_FILENO) == 1) {
      // The cast cuts to whole seconds: a wait of 1500 ms is shown as 1 s.
      err << "tav: " << dataName << " is in use by another program; waiting up to "
          << std::chrono::duration_cast<std::chrono::seconds>(wait).count() << " s\n";
      err.flush();
    }
    r = out.lock.lockWithin(host, kind, wait);
  }
  // Held and NotSupported both leave status at 0, so status alone does not tell a caller that it
  // holds a lock.
  switch (r) {
    case platform::LockResult::Held:
      break;
    case platform::LockResult::NotSupported:
      err << "tav: " << dataName << ": file locks are not supported here ("
          << std::strerror(out.lock.lastError()) << "); going on without one\n";
      break;
    case platform::LockResult::InUse:
      err << "tav: " << dataName << ": the list is in use by another program (waited "
          << std::chrono::duration_cast<std::chrono::seconds>(wait).count()
          << " s); try again when it has ended\n";
      out.status = kListInUseStatus;
      break;
  }
  return out;
}

void ListProgram::lockList() {
  const std::string dataName = ListFile::dataFileName(list.LISTNAME);
  std::string host;
  if (hostPathOf(dataName, host) != 0) return;  // the open has already reported it
  // A list that cannot be written is only read: a shared lock keeps a program elsewhere
  // (through another mount) from changing it while it is read, if locks work here at all.
  const platform::LockKind kind =
      listNotWritable ? platform::LockKind::Shared : platform::LockKind::Exclusive;
  switch (listLock_.tryLock(host, kind)) {
    case platform::LockResult::Held:
      return;
    case platform::LockResult::NotSupported: {
      STATUSMSG("File locks are not supported here: nothing keeps out a second TAV.  Press a key.");
      platform::machine().beep();
      platform::machine().getKey();
      STATUSMSG("");
      return;
    }
    case platform::LockResult::InUse:
      if (listNotWritable) return;  // already read only
      break;
  }
  const std::string answer =
      askUntilAnswered(colours, "RQ", "This list is in use by another TAV.",
                       "Press:   [R]ead only   or   [Q]uit ", dataName);
  if (answer == "Q") {
    endMessage_ = dataName + " is in use by another program.";
    throw platform::ProgramEnd{0};
  }
  readOnly = true;
  // Both flags are needed: readOnly stops commands, while this one keeps the engine's writes in
  // memory. The opener tests it at each open, so it must be set before the index is opened for
  // that file to be in input mode.
  indexWrites.readOnly = true;
}

bool ListProgram::refusedReadOnly() {
  if (!readOnly) return false;
  STATUSMSG(listNotWritable ? "Read only: this list's files cannot be written here.  Press a key."
                            : "Read only: another TAV is changing this list.  Press a key.");
  platform::machine().beep();
  platform::machine().getKey();
  STATUSMSG("");
  return true;
}

void ListProgram::rereadList() {
  // The count is worked out from the file's length, so the data file is reopened before it is
  // measured.
  data.reopen();
  list.NAMECOUNT = nameCountFromLength(data.length());
  NameRecord header;
  data.readRecord(1, header);
  if (!isOldFormat(header)) settingsFromHeader(header, list);
  std::string key;
  int record = 0;
  // Closing the index and opening it again makes the opener clear the overlay, whose records would
  // otherwise hide what the other program wrote.
  indexCall("C", 1, key, record);
  int code = newbpt::kLocateOpen, status = 0;
  index.IDXOPEN(indexFile, code, status);
}

}  // namespace tav
