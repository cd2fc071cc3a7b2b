// Two seams in the file layer for tests that stop a program in the middle of its writes.
//
// The write-fault hook: every write to a file (DosFile, the whole-file replacement, renames,
// truncation and removal of list files) first asks writeFault(). Without a hook it is 0 and
// the write goes on. A test's hook may return a DOS error number (the write then fails with
// it, as a full disk would) or end the process on the spot (_exit in a forked child: the
// program killed before that write).
//
// The disk-step hook: every step that changes what a folder holds (a write, a creation, a
// rename, a removal, a cut) is told before it is made, and every fsync of a file or of a
// directory once it has succeeded. A power cut loses what no fsync has made durable; the
// power-cut model (power_cut_disk.h) listens here to know, after every step, what the disk
// would hold. The steps are told in the order the program makes them, whatever the write's
// path (descriptor, mapping or whole file).
#pragma once

namespace platform {

using WriteFaultHook = int (*)();

// Installs a hook (nullptr removes it); returns the one it replaces.
WriteFaultHook setWriteFaultHook(WriteFaultHook hook);

// 0, or the DOS error number the next write is to fail with.
int writeFault();

enum class DiskStep {
  Write,          // fd: bytes about to be written to the file
  Create,         // fd: a new file just created (its name not yet durable)
  Rename,         // path: the name about to be renamed from
  Remove,         // path: the name about to be removed
  Truncate,       // path (or fd): the file about to be cut
  SyncFile,       // fd: the file's bytes now on disk
  SyncDirectory,  // path: the directory's names now on disk
};

using DiskStepHook = void (*)(DiskStep step, int fd, const char* path);

// Installs a hook (nullptr removes it); returns the one it replaces.
DiskStepHook setDiskStepHook(DiskStepHook hook);

// Tells the hook, if any. Safe in a signal handler when no hook is installed.
void noteDiskStep(DiskStep step, int fd = -1, const char* path = nullptr);

}  // namespace platform
