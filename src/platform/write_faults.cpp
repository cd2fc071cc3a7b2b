// The file layer's test seams: one hook each, none in the programs themselves.
#include "platform/write_faults.h"

namespace platform {

namespace {
WriteFaultHook g_hook = nullptr;
DiskStepHook g_stepHook = nullptr;
}  // namespace

WriteFaultHook setWriteFaultHook(WriteFaultHook hook) {
  const WriteFaultHook old = g_hook;
  g_hook = hook;
  return old;
}

int writeFault() { return g_hook ? g_hook() : 0; }

DiskStepHook setDiskStepHook(DiskStepHook hook) {
  const DiskStepHook old = g_stepHook;
  g_stepHook = hook;
  return old;
}

void noteDiskStep(DiskStep step, int fd, const char* path) {
  if (g_stepHook != nullptr) g_stepHook(step, fd, path);
}

}  // namespace platform
