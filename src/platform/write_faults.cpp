// The write-fault seam: one hook, none in the programs themselves.
#include "platform/write_faults.h"

namespace platform {

namespace {
WriteFaultHook g_hook = nullptr;
}  // namespace

WriteFaultHook setWriteFaultHook(WriteFaultHook hook) {
  const WriteFaultHook old = g_hook;
  g_hook = hook;
  return old;
}

int writeFault() { return g_hook ? g_hook() : 0; }

}  // namespace platform
