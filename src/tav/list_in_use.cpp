// The list program's lock on its list: taken at start-up for the whole run; a list in use by
// another list program is offered read only or quit, and read-only use refuses every change
// and reads the list again before each command so that the other program's saves are seen.
#include "platform/machine.h"
#include "tav/list/list_file.h"
#include "tav/list/list_host.h"
#include "tav/list/list_reread.h"
#include "tav/list_program.h"
#include "tav/name_screen.h"
#include "tav/tavsubs/msg_box.h"
#include "tav/tavsubs/tavsubs.h"

namespace tav {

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
  // The other program may be saving right now: read again until a reading met no save
  // (list/list_reread.h), so that a list it is changing is never taken for a damaged one.
  rereadWhileSteady(list.LISTNAME, indexFile, indexWrites.snapshot, [this] {
    data.reopen();
    list.NAMECOUNT = nameCountFromLength(data.length());
    NameRecord header;
    data.readRecord(1, header);
    if (!isOldFormat(header)) settingsFromHeader(header, list);
    std::string key;
    int record = 0;
    indexCall("C", 1, key, record);
    int code = newbpt::kLocateOpen, status = 0;
    index.IDXOPEN(indexFile, code, status);
  });
}

}  // namespace tav
