// A seam in the file layer for tests that stop a program in the middle of its writes: every
// write to a file (DosFile, the whole-file replacement, renames, truncation and removal of
// list files) first asks writeFault(). Without a hook it is 0 and the write goes on. A test's
// hook may return a DOS error number (the write then fails with it, as a full disk would) or
// end the process on the spot (_exit in a forked child: the program killed before that write).
#pragma once

namespace platform {

using WriteFaultHook = int (*)();

// Installs a hook (nullptr removes it); returns the one it replaces.
WriteFaultHook setWriteFaultHook(WriteFaultHook hook);

// 0, or the DOS error number the next write is to fail with.
int writeFault();

}  // namespace platform
